// The merge screen of the scene "Main" played headless from scripts on one data folder: two bought
// weapons merge into a level-1 weapon that is saved in its slot, the restarted game restores it, equipped
// it is the player's gun when the level opens, and a third start finds the grid as it was left.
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

Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

std::vector<Json> ReadTrace(const fs::path& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

// The hub raises of a slot, with their arguments.
std::vector<Json> Raises(const std::vector<Json>& trace, const std::string& slot) {
    std::vector<Json> out;
    for (const Json& e : trace)
        if (e["kind"] == "hub" && e["slot"] == slot) out.push_back(e["args"]);
    return out;
}

// The records of the saved grid that hold an item.
std::vector<Json> Items(const Json& save) {
    std::vector<Json> out;
    for (const Json& r : save["slotsData"])
        if (r["emptySlot"] == false) out.push_back(r);
    return out;
}

class MergeScenarioTest : public testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }

    // Runs the game on the copied assets and the shared data folder; the trace and the scene dump go
    // to files named after `name`.
    int Run(const std::string& name, const std::string& script) {
        Write(name + ".json", script);
        RunOptions o;
        o.headless = true;
        o.seed = 1;
        o.assets = (root / "assets").string();
        o.dataDir = (root / "data").string();
        o.script = (root / (name + ".json")).string();
        o.trace = (root / (name + ".jsonl")).string();
        o.dumpScene = (root / (name + "-dump.json")).string();
        GameHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        return RunGame(o, hooks);
    }

    Json Save() { return ReadJson(root / "data/GameData.json"); }

    test::ScenarioFolder folder{"ks-merge"};
    const fs::path& root = folder.Root();
};

TEST_F(MergeScenarioTest, BoughtWeaponsMergeAreSavedComeBackAndArmThePlayer) {
    ASSERT_EQ(Run("buy-and-merge", R"({"duration": 3, "steps": [
        {"at": 0.5, "click": "Buy Weapon Button"},
        {"at": 0.7, "click": "Buy Weapon Button"},
        {"at": 1.2, "drag": {"from": "Slot 1", "to": "Slot 2", "seconds": 0.5}}]})"),
              0);
    const std::vector<Json> first = ReadTrace(root / "buy-and-merge.jsonl");
    EXPECT_EQ(Raises(first, "MergablePurchased").size(), 2u);
    EXPECT_EQ(Raises(first, "Merged"), (std::vector<Json>{Json::parse(R"(["Slot 2", "Weapon", 1])")}));
    for (const Json& e : first) EXPECT_NE(e.value("level", ""), "error") << e.dump();
    Json save = Save();
    ASSERT_EQ(save["slotsData"].size(), 14u) << "twelve cells and two equip slots";
    EXPECT_EQ(Items(save),
              (std::vector<Json>{Json::parse(
                  R"({"emptySlot": false, "slotIndex": 1, "dragableLevel": 1, "mergableType": 0})")}));

    ASSERT_EQ(Run("equip-and-start", R"({"duration": 3, "steps": [
        {"at": 0.5, "drag": {"from": "Slot 2", "to": "Weapon Slot", "seconds": 0.5}},
        {"at": 1.5, "click": "Start Level Button"}]})"),
              0);
    const std::vector<Json> second = ReadTrace(root / "equip-and-start.jsonl");
    EXPECT_TRUE(Raises(second, "Merged").empty());
    EXPECT_EQ(Raises(second, "StartLevel").size(), 1u);
    EXPECT_EQ(Raises(second, "SetActiveGun"), (std::vector<Json>{Json::parse(R"(["Pistol", "Pistol2"])")}));
    EXPECT_EQ(Raises(second, "SetActiveOutfit"), (std::vector<Json>{Json::parse("[0]")}));
    save = Save();
    EXPECT_EQ(Items(save),
              (std::vector<Json>{Json::parse(
                  R"({"emptySlot": false, "slotIndex": 12, "dragableLevel": 1, "mergableType": 0})")}));
    const Json panel = ReadJson(root / "equip-and-start-dump.json");
    const Json* mergePanel = FindObject(panel, "Merge Panel");
    ASSERT_NE(mergePanel, nullptr);
    EXPECT_FALSE(mergePanel->value("active", true)) << "the start hides the merge screen";

    ASSERT_EQ(Run("restart", R"({"duration": 1, "steps": []})"), 0);
    EXPECT_EQ(Save(), save) << "the grid is written back as it was read";
    const Json dump = ReadJson(root / "restart-dump.json");
    const Json* weaponSlot = FindObject(dump, "Weapon Slot");
    ASSERT_NE(weaponSlot, nullptr);
    ASSERT_TRUE(weaponSlot->contains("children"));
    EXPECT_NE(FindObject((*weaponSlot)["children"], "Pistol2(Clone)"), nullptr)
        << "the level-1 weapon stands in the weapon slot again";
    const Json* preview = FindObject(dump, "Character Preview");
    ASSERT_TRUE(preview && preview->contains("children"));
    const Json* pistolAnchor = FindObject((*preview)["children"], "PistolParent(Clone)");
    ASSERT_NE(pistolAnchor, nullptr);
    EXPECT_NE(FindObject(pistolAnchor->value("children", Json::array()), "Pistol2(Clone)"), nullptr)
        << "the preview holds the equipped pistol";
}

}  // namespace
}  // namespace ks
