// The live scene dump of the bundled game: written without a warning (pooled clones share names), and
// loaded back it writes the same text, so every reference resolved to the object it was written from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/log/Log.h"
#include "engine/runner/GameRunner.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SceneDumpTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / ("ks-dump-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        const char* env = std::getenv("KS_ASSETS");
        ASSERT_NE(env, nullptr) << "KS_ASSETS names the assets folder";
        assets = env;
    }
    void TearDown() override { fs::remove_all(root); }

    // kerbside --headless --duration 2 --dump-scene FILE
    int Run(const fs::path& dump) const {
        RunOptions o;
        o.headless = true;
        o.seed = 1;
        o.duration = 2.0;
        o.assets = assets;
        o.dataDir = (root / "data").string();
        o.dumpScene = dump.string();
        GameHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        return RunGame(o, hooks);
    }

    fs::path root;
    std::string assets;
};

TEST_F(SceneDumpTest, TheBundledGameDumpsWithoutWarningsAndLoadsBackToTheSameScene) {
    // A first run makes the game data, so the second starts as a player's second launch does.
    ASSERT_EQ(Run(root / "first.json"), 0);
    LogCapture log;
    ASSERT_EQ(Run(root / "dump.json"), 0);

    const std::string dump = ReadAll(root / "dump.json");
    ASSERT_FALSE(dump.empty());
    AssetError error;
    ASSERT_TRUE(AssetDatabase::SetRoot(assets, &error)) << error.Message();
    Scene reloaded("Reloaded");
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(reloaded, dump, "dump.scene.json", &error, false))
        << error.Message();
    EXPECT_EQ(AssetWriter::WriteScene(reloaded) + "\n", dump);
    // Nothing warned: not the run, not the dump, not the load.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    AssetDatabase::ClearCache();
}

}  // namespace
}  // namespace ks
