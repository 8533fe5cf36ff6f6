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
#include "engine/runner/GameRunner.h"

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
    int ragdollColliders = 0;  // enabled, solid, on "mixamorig:" bones
    int colliders = 0;         // every enabled solid collider of an active object
};

void CountObject(const Json& object, bool parentActive, Counts& counts) {
    const bool active = parentActive && object.value("active", true);
    const bool bone = object.value("name", "").rfind("mixamorig:", 0) == 0;
    for (const Json& c : object.value("components", Json::array())) {
        const std::string type = c.value("type", "");
        if (type == "Enemy") ++counts.enemies;
        const bool collider = type == "BoxCollider" || type == "SphereCollider" || type == "CapsuleCollider";
        if (!collider || !active || !c.value("enabled", true) || c.value("isTrigger", false)) continue;
        ++counts.colliders;
        if (bone) ++counts.ragdollColliders;
    }
    for (const Json& child : object.value("children", Json::array())) CountObject(child, active, counts);
}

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
    // The merge screen, the start button and a little over a second of the fight.
    options.duration = 6.0;
    options.dataDir = dir;
    options.assets = kAssets.string();
    options.dumpScene = (fs::path(dir) / "scene.json").string();
    options.gameOptions[app::kLevelListFlag] = "testlevels/Stress";
    testing::internal::CaptureStdout();
    const int status = RunGame(options, app::KerbsideHooks());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << "the run is cut short before the level ends";
    EXPECT_NE(out.find("Stress 200"), std::string::npos) << out;

    Counts counts;
    for (const Json& root : ReadJson(options.dumpScene)) CountObject(root, true, counts);
    EXPECT_EQ(counts.enemies, kEnemies);
    EXPECT_EQ(counts.ragdollColliders, kEnemies * kRagdollColliders);
    EXPECT_GT(counts.colliders, counts.ragdollColliders) << "the street, the walls and the player";
    EXPECT_LT(counts.colliders, counts.ragdollColliders + 100);

    // The stats saw the fight, once warm.
    std::stringstream lines(out);
    std::string framesLine;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("stats: frames:", 0) == 0) framesLine = line;
    EXPECT_NE(framesLine.find(" in fights ("), std::string::npos) << out;
    EXPECT_EQ(framesLine.find("(0 measured"), std::string::npos) << framesLine;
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
