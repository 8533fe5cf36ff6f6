// The scene "Main" played headless from a script, on a level whose wave manager has no wave: the merge
// panel's start button opens the level, the start button starts the fight, the level is won a second later,
// the win panel pops up, and its next button reloads "Main" with the stored level advanced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameRegistration.h"
#include "engine/runner/GameRunner.h"
#include "tests/support/ScenarioFolder.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::FindObject;
using test::ReadAll;

// Plays the game from scripts and judges a run by the files it leaves behind: a trace with one
// JSON object per line, read here into a vector in file order, and a scene dump. The fixture gives
// both tests the same options and hooks, with the seed fixed at 1 and the assets, data and trace
// kept under its scenario folder. One test follows the events through the trace, the other
// examines a panel in the dump.
std::vector<Json> ReadTrace(const fs::path& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

class MainScenarioTest : public testing::Test {
protected:
    void SetUp() override { folder.UseTestLevelList(); }

    RunOptions Options(const std::string& script) const {
        RunOptions o;
        o.headless = true;
        o.seed = 1;
        o.assets = (root / "assets").string();
        o.dataDir = (root / "data").string();
        o.script = script;
        o.trace = (root / "trace.jsonl").string();
        return o;
    }

    static GameHooks Hooks() {
        GameHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        return hooks;
    }

    test::ScenarioFolder folder{"ks-main"};
    // This reference points into `folder`, so `folder` must stay declared above it: members are
    // initialised in the order of their declaration.
    const fs::path& root = folder.Root();
};

TEST_F(MainScenarioTest, StartWinsAfterASecondAndNextReloadsWithTheLevelAdvanced) {
    const std::string script = std::string(KS_TESTS_DIR) + "/scenarios/no-waves-win.json";
    ASSERT_EQ(RunGame(Options(script), Hooks()), 0);
    const std::vector<Json> trace = ReadTrace(root / "trace.jsonl");

    // -1 stands for an event not seen yet. If one never comes, the time checks below fail: without
    // a win, won - started is negative and far from 1.0.
    double started = -1, won = -1, reloaded = -1;
    bool warned = false, advanced = false;
    int scenes = 0;
    for (const Json& e : trace) {
        const std::string kind = e["kind"];
        if (kind == "game" && e["event"] == "GameStart") started = e["t"];
        if (kind == "game" && e["event"] == "GameWin") won = e["t"];
        // Only a warning between the start and the win counts, which relies on the trace being in
        // the order of events.
        if (kind == "log" && e["level"] == "warning" && started >= 0 && won < 0) warned = true;
        if (kind == "prefs" && e["key"] == "LevelIndex" && e["value"] == 2) advanced = true;
        // The counter goes up only for records of "Main", since && stops at the first false
        // condition. The first record is the initial load, the second the reload.
        if (kind == "scene" && e["name"] == "Main" && ++scenes == 2) reloaded = e["t"];
    }
    // 1.0167 is 1.0 s plus one frame of 1/60 s; the tolerance is far smaller than a frame, so a
    // click landing one frame off fails.
    EXPECT_NEAR(started, 1.0167, 1e-3) << "the click lands the frame after 1.0 s";
    EXPECT_TRUE(warned) << "a level without waves says so";
    EXPECT_NEAR(won - started, 1.0, 0.02);
    EXPECT_TRUE(advanced) << "next stores level 2";
    EXPECT_GT(reloaded, won) << "next reloads Main";
}

TEST_F(MainScenarioTest, TheWinPanelIsUpWhenTheLevelIsWon) {
    const fs::path script = root / "until-win.json";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(script) << R"({"duration": 5, "until": {"game": "GameWin"}, "steps": [
               {"at": 0.5, "click": "Start Level Button"}, {"at": 1.0, "click": "Start Button"}]})";
    RunOptions options = Options(script.string());
    options.dumpScene = (root / "dump.json").string();
    ASSERT_EQ(RunGame(options, Hooks()), 0);
    const Json dump = Json::parse(ReadAll(root / "dump.json"));
    const Json* win = FindObject(dump, "Win Panel");
    ASSERT_NE(win, nullptr);
    // A dump entry without an "active" key counts as active.
    EXPECT_TRUE(win->value("active", true)) << win->dump();
}

}  // namespace
}  // namespace ks
