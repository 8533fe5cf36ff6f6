#pragma once
// ScenarioFolder: a scratch copy of the bundled assets and an empty data folder for tests that run the
// whole game (RunGame), so a test may edit the assets it plays without touching the real ones.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace ks::test {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first object of this name in a dumped hierarchy (depth first), or null.
inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name) {
    for (const nlohmann::json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (const nlohmann::json* found = FindObject(o["children"], name)) return found;
    }
    return nullptr;
}

class ScenarioFolder {
public:
    // <temp>/<prefix>-<pid> holding "assets" (a copy of $KS_ASSETS) and an empty "data".
    explicit ScenarioFolder(const std::string& prefix)
        : root_(std::filesystem::path(testing::TempDir()) / (prefix + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        const char* assets = std::getenv("KS_ASSETS");
        EXPECT_NE(assets, nullptr) << "KS_ASSETS names the assets folder";
        if (assets) std::filesystem::copy(assets, root_ / "assets", std::filesystem::copy_options::recursive);
    }
    ~ScenarioFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScenarioFolder(const ScenarioFolder&) = delete;
    ScenarioFolder& operator=(const ScenarioFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // The Main scene of the copy plays the test level list, whose only level has no wave.
    void UseTestLevelList() const {
        const std::filesystem::path scene = root_ / "assets/scenes/Main.scene.json";
        std::string text = ReadAll(scene);
        const std::string from = "\"managers/LevelManager\"", to = "\"testlevels/LevelManager\"";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
        std::ofstream(scene) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace ks::test
