// The player in the scene "Main" on the bundled first level, played headless from scripts: the level
// opens and arms the player, the fight starts the run to the first cover (its length at 5 m/s), the
// camera settles in cover, the fire button leans out 0.35 s after the tap and aims live 1.05 s after it,
// and each gun fires as its mode says: a Single pistol once per release after aiming is live, an SMG
// every 0.1 s while held, an AK47 in bursts of 4, 3, 3 with pauses of 1.1 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/GameRegistration.h"
#include "engine/runner/GameRunner.h"
#include "engine/tween/PathCurve.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

std::vector<Json> ReadTrace(const fs::path& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

const Json& Child(const Json& object, const std::string& name) {
    for (const Json& c : object["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}

Vector3 Position(const Json& object) {
    if (!object.contains("position")) return Vector3::Zero();
    const Json& p = object["position"];
    return Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
}

// The first run of a bundled level: from its start point through the first cover's points, at 5 m/s.
double FirstRunSeconds(const fs::path& levelTemplate) {
    const Json level = ReadJson(levelTemplate);
    const Json& cover = Child(Child(level, "Player Covers"), "Cover 1");
    std::vector<Vector3> points = {Position(Child(level, "Player Start"))};
    for (const Json& point : cover["children"]) points.push_back(Position(cover) + Position(point));
    PathCurve curve;
    curve.Build(points, PathType::CatmullRom, 10);
    return curve.Length() / 5.0;
}

// One traced event with its time.
struct Event {
    double t;
    Json args;
};

class PlayerScenarioTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / ("ks-player-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        const char* assets = std::getenv("KS_ASSETS");
        ASSERT_NE(assets, nullptr) << "KS_ASSETS names the assets folder";
        assetsDir = assets;
    }
    void TearDown() override { fs::remove_all(root); }

    // Saves a grid whose weapon equip slot holds the weapon of this level (GunModelType value).
    void EquipWeapon(int level) {
        Json slots = Json::array();
        for (int i = 0; i < 14; ++i)
            slots.push_back({{"emptySlot", i != 12},
                             {"slotIndex", i},
                             {"dragableLevel", i == 12 ? level : 0},
                             {"mergableType", 0}});
        std::ofstream(root / "data/GameData.json") << Json{{"slotsData", slots}}.dump(4);
    }

    std::vector<Json> Play(const std::string& script) {
        RunOptions o;
        o.headless = true;
        o.seed = 1;
        o.assets = assetsDir.string();
        o.dataDir = (root / "data").string();
        o.script = std::string(KS_TESTS_DIR) + "/scenarios/" + script;
        o.trace = (root / "trace.jsonl").string();
        GameHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        EXPECT_EQ(RunGame(o, hooks), 0);
        return ReadTrace(root / "trace.jsonl");
    }

    static std::vector<Event> Hub(const std::vector<Json>& trace, const std::string& slot) {
        std::vector<Event> out;
        for (const Json& e : trace)
            if (e["kind"] == "hub" && e["slot"] == slot) out.push_back({e["t"].get<double>(), e["args"]});
        return out;
    }
    // The player's shots: bullets asked of the pool at the player's gun, at the first cover. The enemies'
    // bullets start at their guns, further up the street.
    std::vector<double> Shots(const std::vector<Json>& trace) const {
        const Json level = ReadJson(assetsDir / "Levels/Prefabs/Level 1.template.json");
        const Vector3 cover = Position(Child(Child(level, "Player Covers"), "Cover 1"));
        std::vector<double> out;
        for (const Json& e : trace) {
            if (e["kind"] != "query" || e["slot"] != "GetItemFromPool" || e["args"][0] != "PistolBullet")
                continue;
            const Json& at = e["args"][1];
            const Vector3 from(at[0].get<float>(), at[1].get<float>(), at[2].get<float>());
            if (Vector3::Distance(Vector3(from.x, 0.f, from.z), cover) < 2.5f)
                out.push_back(e["t"].get<double>());
        }
        return out;
    }
    static double GameStart(const std::vector<Json>& trace) {
        for (const Json& e : trace)
            if (e["kind"] == "game" && e["event"] == "GameStart") return e["t"].get<double>();
        return -1;
    }

    fs::path root;
    fs::path assetsDir;
};

TEST_F(PlayerScenarioTest, TheLevelOpensArmsThePlayerRunsToCoverAndAPistolFiresOncePerLiveRelease) {
    const std::vector<Json> trace = Play("player-single-shot.json");
    const std::vector<Event> paths = Hub(trace, "UpdatePlayerPath");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].args[0], "Player Start");
    const std::vector<Event> guns = Hub(trace, "SetActiveGun");
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(guns[0].args, (Json{"Pistol", "Pistol1"})) << "the empty weapon slot's pistol";

    const double start = GameStart(trace);
    ASSERT_GT(start, 0);
    std::vector<Event> cameras = Hub(trace, "SetCamera");
    std::vector<Event> afterStart;
    for (const Event& e : cameras)
        if (e.t >= start) afterStart.push_back(e);
    ASSERT_GE(afterStart.size(), 3u);
    EXPECT_EQ(afterStart[0].args[0], "ThirdPerson") << "the run starts at the fight's start";
    EXPECT_NEAR(afterStart[0].t, start, 1e-6);
    EXPECT_EQ(afterStart[1].args[0], "Cover");
    EXPECT_EQ(afterStart[1].args[4], "Cover 1");
    const double run = FirstRunSeconds(assetsDir / "Levels/Prefabs/Level 1.template.json");
    EXPECT_NEAR(afterStart[1].t - start, run, kFrame + 1e-3) << "the path's length at 5 m/s";

    const std::vector<Event> aims = Hub(trace, "AimActive");
    ASSERT_GE(aims.size(), 2u);
    EXPECT_EQ(aims[0].args[0], true) << "the fire button";
    const double tap = aims[0].t;
    EXPECT_EQ(afterStart[2].args[0], "FirstPerson");
    EXPECT_NEAR(afterStart[2].t - tap, 0.35, kFrame + 1e-3);

    // A release at 3.6 s, before aiming is live (4.05 s), fires nothing; the drag released at 4.7 s fires
    // once, and the aim goes 0.75 s later.
    const std::vector<double> shots = Shots(trace);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0], 4.7, kFrame + 1e-3);
    EXPECT_GT(shots[0] - tap, 1.05);
    EXPECT_EQ(aims[1].args[0], false);
    EXPECT_NEAR(aims[1].t - shots[0], 0.75, 2 * kFrame + 1e-3);
}

TEST_F(PlayerScenarioTest, AutomaticGunsFireFromTheMomentAimingIsLiveAsTheirModeSays) {
    struct Case {
        const char* name;
        int level;  // GunModelType
        const char* gun;
        std::vector<double> gaps;  // between the first shots
    };
    const Case cases[] = {
        {"SMG", 3, "SMG", std::vector<double>(20, 0.1)},
        {"AK47", 4, "AK47", {0.1, 0.1, 0.1, 1.1, 0.1, 0.1, 1.1, 0.1, 0.1}},
    };
    for (const Case& c : cases) {
        EquipWeapon(c.level);
        const std::vector<Json> trace = Play("player-hold-fire.json");
        const std::vector<Event> guns = Hub(trace, "SetActiveGun");
        ASSERT_EQ(guns.size(), 1u) << c.name;
        EXPECT_EQ(guns[0].args[1], c.gun) << c.name;
        const std::vector<Event> aims = Hub(trace, "AimActive");
        ASSERT_FALSE(aims.empty()) << c.name;
        const std::vector<double> shots = Shots(trace);
        ASSERT_GT(shots.size(), c.gaps.size()) << c.name;
        EXPECT_NEAR(shots[0] - aims[0].t, 1.05, kFrame + 1e-3) << c.name << ": aiming live, firing starts";
        for (size_t i = 0; i < c.gaps.size(); ++i)
            EXPECT_NEAR(shots[i + 1] - shots[i], c.gaps[i], kFrame + 1e-3) << c.name << ": gap " << i;
        for (const double t : shots)
            EXPECT_LE(t, 7.5 + kFrame) << c.name << ": the release at 7.5 s stops it";
    }
}

}  // namespace
}  // namespace ks
