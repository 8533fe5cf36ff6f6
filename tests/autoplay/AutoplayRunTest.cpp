// The bot plays the bundled game headless, as `kerbside --autoplay` does: every level won in under three
// minutes of game time with the player hurt in each; the car level's drive, step-out and blend in the trace
// before the fight starts; the same seed gives the same table; a run cut short exits 1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRegistration.h"
#include "autoplay/AutoplayBot.h"
#include "engine/runner/GameRunner.h"
#include "engine/tween/PathCurve.h"
#include "player/CarController.h"

namespace ks::autoplay {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = getenv("KS_ASSETS") ? getenv("KS_ASSETS") : "assets";

struct BotRun {
    int status = -1;
    std::vector<LevelRow> rows;
    std::string table;
    std::vector<Json> trace;
};

// One headless run of the bot in a fresh data folder.
BotRun Play(int levels, uint64_t seed, std::optional<double> duration = std::nullopt) {
    std::string dir = (fs::temp_directory_path() / "ks-autoplay-XXXXXX").string();
    EXPECT_NE(mkdtemp(dir.data()), nullptr);
    RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.duration = duration;
    options.dataDir = dir;
    options.assets = kAssets.string();
    options.trace = (fs::path(dir) / "trace.jsonl").string();
    BotRun run;
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.autoplay = [&run](const RunOptions& o) -> std::unique_ptr<RunPilot> {
        return std::make_unique<AutoplayBot>(o.levels, false, [&run](const std::vector<LevelRow>& rows) {
            run.rows = rows;
            run.table = FormatTable(rows);
        });
    };
    run.status = RunGame(options, hooks);
    std::ifstream in(options.trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(Json::parse(line));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
}

// The length of the car level's road, as the car drives it (from its first point through the rest).
float RoadLength(const fs::path& level) {
    std::ifstream in(level);
    const Json root = Json::parse(in);
    std::vector<Vector3> points;
    for (const Json& child : root["children"]) {
        if (child.value("name", "") != "Car Road") continue;
        for (const Json& p : child["children"])
            points.emplace_back(p["position"][0].get<float>(), p["position"][1].get<float>(),
                                p["position"][2].get<float>());
    }
    PathCurve curve;
    curve.Build(points, PathType::CatmullRom, CarController::kSubdivisions);
    return curve.Length();
}

class AutoplayRunTest : public ::testing::Test {
protected:
    // One run of all eight levels serves every test of the suite.
    static void SetUpTestSuite() { eight_.emplace(Play(8, 1)); }
    static void TearDownTestSuite() { eight_.reset(); }
    static std::optional<BotRun> eight_;
};
std::optional<BotRun> AutoplayRunTest::eight_;

TEST_F(AutoplayRunTest, EveryLevelIsWonInUnderThreeMinutesAndFightsBack) {
    const BotRun& run = *eight_;
    EXPECT_EQ(run.status, 0) << run.table;
    ASSERT_EQ(run.rows.size(), 8u) << run.table;
    for (size_t i = 0; i < run.rows.size(); ++i) {
        const LevelRow& row = run.rows[i];
        const std::string name = "level " + std::to_string(i + 1) + " " + row.name;
        EXPECT_EQ(row.level, static_cast<int>(i) + 1) << name;
        EXPECT_EQ(row.result, "won") << name << "\n" << run.table;
        EXPECT_LT(row.seconds, 180.0) << name;
        EXPECT_LT(row.lowestHealth, 500.f) << name << ": the level fights back";
        EXPECT_GT(row.kills, 0) << name;
        EXPECT_GT(row.shots, 0) << name;
        EXPECT_LE(row.hits, row.shots) << name;
    }
    // The merge screen was played: bought, merged and equipped, level by level.
    EXPECT_NE(run.rows.front().weapon, "Pistol1") << run.table;
    EXPECT_NE(run.rows.front().outfit, "Level1") << run.table;
    EXPECT_NE(run.rows.back().weapon, run.rows.front().weapon) << "better guns by the last level";
}

// The waves a level template authors.
int WavesOf(const Json& object) {
    int waves = 0;
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == "EnemyWave") ++waves;
    for (const Json& child : object.value("children", Json::array())) waves += WavesOf(child);
    return waves;
}

TEST_F(AutoplayRunTest, EachLevelClearsItsWavesAndThenIsWon) {
    const BotRun& run = *eight_;
    // Scene load k (from 1) plays level k; within it, every wave's clear comes before the win.
    struct Level {
        int clears = 0;
        double lastClear = -1, win = -1;
    };
    std::vector<Level> levels;
    for (const Json& e : run.trace) {
        if (e["kind"] == "scene") levels.emplace_back();
        if (levels.empty()) continue;
        const double t = e["t"].get<double>();
        if (e["kind"] == "hub" && e["slot"] == "WaveClear") {
            ++levels.back().clears;
            levels.back().lastClear = t;
        }
        if (e["kind"] == "game" && e["event"] == "GameWin" && levels.back().win < 0) levels.back().win = t;
    }
    ASSERT_GE(levels.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const std::string name = "level " + std::to_string(i + 1);
        std::ifstream in(kAssets / ("Levels/Prefabs/Level " + std::to_string(i + 1) + ".template.json"));
        const int waves = WavesOf(Json::parse(in));
        EXPECT_GE(waves, 1) << name;
        EXPECT_GE(levels[i].clears, waves) << name << ": a clear for each wave";
        EXPECT_GT(levels[i].win, levels[i].lastClear) << name << ": the win follows the last clear";
        EXPECT_NEAR(levels[i].win - levels[i].lastClear, 1.0, 0.05) << name;
    }
}

TEST_F(AutoplayRunTest, TheCarLevelDrivesStepsOutAndBlendsBeforeTheFight) {
    const BotRun& run = *eight_;
    // The fifth scene load is the car level.
    int scenes = 0;
    double startLevel = -1, driving = -1, out = -1, blend = -1, done = -1, gameStart = -1;
    for (const Json& e : run.trace) {
        if (e["kind"] == "scene") ++scenes;
        if (scenes != 5) continue;
        const double t = e["t"].get<double>();
        if (e["kind"] == "hub" && e["slot"] == "StartLevel") startLevel = t;
        if (e["kind"] == "log" && e["text"] == "Car Driving") driving = t;
        if (e["kind"] == "log" && e["text"] == "Car Out") out = t;
        if (e["kind"] == "log" && e["text"] == "Car Camera Blend") blend = t;
        if (e["kind"] == "log" && e["text"] == "Car Done") done = t;
        if (e["kind"] == "game" && e["event"] == "GameStart" && gameStart < 0) gameStart = t;
    }
    ASSERT_GE(startLevel, 0);
    ASSERT_GE(done, 0) << "the car level opens with the car";
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(driving - startLevel, CarController::kStartDelay, 1.5 * frame);
    EXPECT_NEAR(out - driving, RoadLength(kAssets / "Levels/Prefabs/Level 5.template.json") / 15.0,
                1.5 * frame);
    EXPECT_NEAR(blend - out, 0.75, 1.5 * frame);
    EXPECT_NEAR(done - blend, 0.2, 1.5 * frame);
    EXPECT_GT(gameStart, done) << "the fight starts only after the blend";
}

TEST(AutoplaySeedTest, TheSameSeedGivesTheSameTable) {
    const BotRun a = Play(2, 7), b = Play(2, 7);
    EXPECT_EQ(a.status, 0) << a.table;
    EXPECT_FALSE(a.table.empty());
    EXPECT_EQ(a.table, b.table);
}

TEST(AutoplaySeedTest, ARunThatEndsBeforeTheLevelIsWonExitsOne) {
    const BotRun run = Play(1, 1, 15.0);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].result, "unfinished");
    EXPECT_NEAR(run.rows[0].seconds, 15.0, 0.1);
}

}  // namespace
}  // namespace ks::autoplay
