// The 200-enemy stress level, played as `kerbside --autoplay --level-list testlevels/Stress --stats` plays
// it: the list holds the one level, outside the game's own list; once the bot has started the fight every
// one of the 200 enemies stands on the street with its ragdoll's eleven colliders, and the stats measure
// the fight. A list that is not one refuses the run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/KerbsideHooks.h"
#include "app/LevelListOption.h"
#include "autoplay/AutoplayBot.h"
#include "enemies/EnemyBase.h"
#include "engine/physics/Collider.h"
#include "engine/runner/GameRunner.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace ks::autoplay {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = getenv("KS_ASSETS") ? getenv("KS_ASSETS") : "assets";
constexpr int kEnemies = 200;
constexpr int kRagdollColliders = 11;  // one on each of the humanoid's ragdoll bones

Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

struct Counts {
    int enemies = 0;
    int ragdollColliders = 0;  // taking part in physics, solid, on "mixamorig:" bones
    int colliders = 0;         // every collider taking part in physics, solid
};

// The bot, and a count of the live scene once the run's last frame has run.
class CountingPilot final : public RunPilot {
public:
    explicit CountingPilot(Counts& counts) : bot_(1, false), counts_(counts) {}
    void FeedInput(Scene& scene) override { bot_.FeedInput(scene); }
    bool Finished() const override { return bot_.Finished(); }
    double TimeLimit() const override { return bot_.TimeLimit(); }
    int Finish() override {
        const Scene& scene = SceneManager::ActiveScene();
        counts_.enemies = static_cast<int>(scene.FindObjectsOfType<EnemyBase>(true).size());
        for (const Collider* c : scene.FindObjectsOfType<Collider>(true)) {
            if (!c->IsActiveAndEnabled() || c->isTrigger) continue;
            ++counts_.colliders;
            if (c->gameObject().Name().rfind("mixamorig:", 0) == 0) ++counts_.ragdollColliders;
        }
        return bot_.Finish();
    }

private:
    AutoplayBot bot_;
    Counts& counts_;
};

TEST(StressLevelTest, TheListHoldsOneLevelOfTwoHundredEnemiesInOneWaveOutsideTheGamesList) {
    const Json list = ReadJson(kAssets / "testlevels/Stress.asset.json");
    EXPECT_EQ(list["type"], "LevelManager");
    EXPECT_EQ(list["fields"]["levelsCount"], 1);
    ASSERT_EQ(list["fields"]["scriptables"].size(), 1u);
    EXPECT_EQ(list["fields"]["scriptables"][0]["asset"], "testlevels/Stress 200");
    const std::string game = ReadJson(kAssets / "managers/LevelManager.asset.json").dump();
    EXPECT_EQ(game.find("testlevels/"), std::string::npos) << "the game's own list does not play it";

    const Json level = ReadJson(kAssets / "testlevels/Stress 200.template.json");
    int waves = 0, enemies = 0;
    for (const Json& child : level["children"]) {
        if (child["name"] != "Wave Manager") continue;
        for (const Json& wave : child["children"]) {
            ++waves;
            for (const Json& enemy : wave["children"]) {
                EXPECT_EQ(enemy["template"], "templates/enemies/Enemy") << enemy["name"];
                EXPECT_EQ(enemy["override"]["EnemyMovement"]["coverWalls"].size(), 1u) << enemy["name"];
                ++enemies;
            }
        }
    }
    EXPECT_EQ(waves, 1) << "a wave clears only when every enemy in it has died: all 200 are alive at once";
    EXPECT_EQ(enemies, kEnemies);
}

TEST(StressLevelTest, OnceTheBotStartsTheFightAllTwoHundredStandWithTheirRagdolls) {
    std::string dir = (fs::temp_directory_path() / "ks-stress-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.seed = 1;
    options.stats = true;
    // The merge screen, the start button (pressed at about 4.6 s) and the fight's first frames.
    options.duration = 5.2;
    options.dataDir = dir;
    options.assets = kAssets.string();
    options.gameOptions[app::kLevelListFlag] = "testlevels/Stress";
    Counts counts;
    GameHooks hooks = app::KerbsideHooks();
    hooks.autoplay = [&counts](const RunOptions&) -> std::unique_ptr<RunPilot> {
        return std::make_unique<CountingPilot>(counts);
    };
    testing::internal::CaptureStdout();
    const int status = RunGame(options, hooks);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << "the run is cut short before the level ends";
    EXPECT_NE(out.find("Stress 200"), std::string::npos) << out;

    EXPECT_EQ(counts.enemies, kEnemies);
    EXPECT_EQ(counts.ragdollColliders, kEnemies * kRagdollColliders);
    EXPECT_GT(counts.colliders, counts.ragdollColliders) << "the street, the walls and the player";
    EXPECT_LT(counts.colliders, counts.ragdollColliders + 100);

    // The stats saw the fight.
    std::stringstream lines(out);
    std::string framesLine;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("stats: frames:", 0) == 0) framesLine = line;
    const size_t in = framesLine.find(" in the whole run, ");
    ASSERT_NE(in, std::string::npos) << out;
    EXPECT_GT(std::stoi(framesLine.substr(in + 19)), 0) << framesLine;
    EXPECT_NE(framesLine.find(" in fights ("), std::string::npos) << framesLine;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(StressLevelTest, AListThatIsNotOneRefusesTheRun) {
    struct Case {
        const char* name;
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {"no such asset", "testlevels/Missing", "testlevels/Missing"},
        {"a level, not a list", "testlevels/Stress 200", "LevelManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = (fs::temp_directory_path() / "ks-stress-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        RunOptions options;
        options.headless = true;
        options.duration = 0.5;
        options.dataDir = dir;
        options.assets = kAssets.string();
        options.gameOptions[app::kLevelListFlag] = c.list;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(options, app::KerbsideHooks()), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("--level-list ") + c.list + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
}

}  // namespace
}  // namespace ks::autoplay
