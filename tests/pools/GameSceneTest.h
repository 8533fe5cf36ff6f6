#pragma once
// GameSceneTest: the fixture of the pool and screen tests, over the shared GameFixture (engine on the
// headless clock with tweens, every type registered, a fresh data folder, an empty hub, log and trace).
// On top of it: a temporary asset folder that tests write their small templates and data assets into,
// Boot to build the scene "Main" from inline JSON (the same text serves every reload the test causes),
// lookups by name, and the global audio and haptics switches put back afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "tests/support/GameFixture.h"
#include "ui/ScreenTypes.h"

namespace ks::test {

// A fresh folder under /tmp, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/ks-game-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    void Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file(path_ + "/" + relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::string path_;
};

class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() { RegisterScreenTypes(TypeRegistry::Instance()); }
    ~GameSceneTest() override {
        AssetDatabase::ClearCache();
        Audio::SetPaused(false);
        Haptics::SetEnabled(true);
    }

    void SetUp() override { ASSERT_TRUE(AssetDatabase::SetRoot(assets.Path())); }

    // Builds the scene "Main" from this JSON (a list of root objects) with an empty hub; later loads of
    // "Main" build the same text.
    Scene& Boot(std::string json) {
        ActionManager::ClearActionManagerData();
        game.SetSceneText("Main", json);
        scene = &game.BuildScene(json);
        return *scene;
    }

    // The object of this name (or path) in the active scene; fails the test when there is none.
    GameObject& Named(std::string_view name) const {
        GameObject* found = engine.ActiveScene()->Find(name);
        EXPECT_NE(found, nullptr) << "no object named " << name;
        if (!found) throw std::runtime_error("missing test object");
        return *found;
    }
    template <class T>
    T& Get(std::string_view name) const {
        T* found = Named(name).GetComponent<T>();
        EXPECT_NE(found, nullptr) << name << " has no such component";
        if (!found) throw std::runtime_error("missing test component");
        return *found;
    }

    // True when an error line contains this text.
    bool LoggedError(std::string_view text) const {
        for (const LogCapture::Line& line : log.Lines())
            if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) return true;
        return false;
    }
    int ErrorCount() const {
        int count = 0;
        for (const LogCapture::Line& line : log.Lines()) count += line.level == LogLevel::Error ? 1 : 0;
        return count;
    }
    // Loads of the scene "Main" through the scene source so far.
    int MainLoads() { return game.loads["Main"]; }

    // Frames of 1/60 s that make up this many seconds.
    static int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    ScratchFolder assets;
    GameFixture game;
    Engine& engine = game.engine;
    LogCapture& log = game.log;
    Scene* scene = nullptr;
};

}  // namespace ks::test
