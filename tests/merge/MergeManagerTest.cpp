// The merge manager: the first grid, the restore of a saved grid (and of records that fit no slot),
// purchases into the first free slot that can show the item, merges into items of the next level up to
// the top, and a restart that brings the grid back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/merge/MergeFixture.h"

namespace ks::test {
namespace {

using Json = nlohmann::json;

// Drives the merge manager through save files, purchase events and finger drags, and reads the
// grid back in three places: the live slots, the game data in memory and the JSON on disk. A test
// that needs a saved grid writes it before booting and passes true for keepSavedGrid, because a
// boot otherwise deletes the file first. Booting again with that flag in the same test acts as a
// restart on the same data folder. LevelIn gives -1 for an empty slot, so one number per slot
// describes the whole grid.
class MergeManagerTest : public MergeFixture {
protected:
    void WriteSave(const std::string& text) { std::ofstream(game.DataFile("GameData.json")) << text; }
    Json ReadSave() {
        std::ifstream in(game.DataFile("GameData.json"));
        std::stringstream s;
        s << in.rdbuf();
        // With exceptions off, a missing or broken file gives a discarded value instead of a
        // throw, and contains() on it is false.
        return Json::parse(s.str(), nullptr, false);
    }
    GameData& Data() {
        GameData* data = ActionManager::GameData.Call();
        EXPECT_NE(data, nullptr);
        if (!data) throw std::runtime_error("no game data");
        return *data;
    }
    bool Warned(const std::string& text) const {
        for (const LogCapture::Line& line : log.Lines())
            if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Record(false, 2, 4, 0) is a level 4 weapon in the slot of index 2. The kind is a plain
    // number so that a test can write one that no MergableType has, such as 5.
    static std::string Record(bool empty, int index, int level = 0, int kind = 0) {
        return R"({"emptySlot": )" + std::string(empty ? "true" : "false") + R"(, "slotIndex": )" +
               std::to_string(index) + R"(, "dragableLevel": )" + std::to_string(level) +
               R"(, "mergableType": )" + std::to_string(kind) + "}";
    }
    const std::vector<std::string> kSlots = {"Slot 1", "Slot 2", "Slot 3", "Weapon Slot", "Outfit Slot"};
};

TEST_F(MergeManagerTest, TheFirstStartGivesEverySlotAnEmptyRecordInHierarchyOrderAndNoItem) {
    BootReady();
    EXPECT_TRUE(Warned("Data Couldnt Found"));
    const GameData& data = Data();
    ASSERT_EQ(data.slotsData.size(), kSlots.size());
    for (size_t i = 0; i < kSlots.size(); ++i) {
        // The extra parentheses keep the commas between the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(data.slotsData[i], (SlotData{true, static_cast<int>(i), 0, MergableType::Weapon}))
            << kSlots[i];
        // Compares addresses: an equal copy would not do, since a change made through the slot has
        // to show in the data that is saved.
        EXPECT_EQ(&SlotNamed(kSlots[i]).SlotData(), &data.slotsData[i]) << kSlots[i];
        EXPECT_EQ(ItemIn(kSlots[i]), nullptr) << kSlots[i];
    }
    const Json saved = ReadSave();
    ASSERT_TRUE(saved.contains("slotsData")) << saved.dump();
    EXPECT_EQ(saved["slotsData"].size(), kSlots.size());
    EXPECT_EQ(Get<MergeManager>("Merge Manager").mergeSlots.size(), kSlots.size());
}

TEST_F(MergeManagerTest, ASavedWeaponComesBackInTheSlotOfItsIndexAndPurchasesReachTheNextSave) {
    WriteSave(R"({"slotsData": [)" + Record(true, 0) + "," + Record(true, 1) + "," + Record(false, 2, 4, 0) +
              "," + Record(true, 3) + "," + Record(true, 4) + "]}");
    BootReady(3, true);
    EXPECT_EQ(LevelIn("Slot 3"), 4);
    auto* weapon = dynamic_cast<MergeableWeapon*>(SlotNamed("Slot 3").Mergable());
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(weapon->gun);
    EXPECT_EQ(weapon->gun->Name(), "Gun AK47(Clone)");
    EXPECT_EQ(weapon->GunType(), GunType::Riffle);
    EXPECT_EQ(Data().slotsData.size(), kSlots.size()) << "a found file gets no records added";

    ActionManager::MergablePurchased.Raise(MergableType::Weapon);
    // No frame runs between the event and this read, so the purchase has to be written to disk
    // within the event call itself.
    const Json saved = ReadSave();
    EXPECT_EQ(saved["slotsData"][0]["emptySlot"], false) << saved.dump();
    EXPECT_EQ(saved["slotsData"][2]["dragableLevel"], 4);
}

TEST_F(MergeManagerTest, RecordsThatFitNoSlotStayInTheDataAndSlotsWithoutARecordGetOne) {
    struct Case {
        const char* name;
        std::string records;
        std::vector<int> levels;  // per slot after the restore (-1 empty)
        std::string warning;      // "" for none
        size_t recordsAfter;
    };
    const std::string emptyRest =
        Record(true, 1) + "," + Record(true, 2) + "," + Record(true, 3) + "," + Record(true, 4);
    // Each expected count is the file's records plus one for every slot left without a usable one.
    // For level 12 that is 5 records, the first of them unusable, plus a new one for Slot 1, which
    // makes 6; for the single record of index 1 it is 1 + 4 = 5.
    const Case cases[] = {
        {"all empty", Record(true, 0) + "," + emptyRest, {-1, -1, -1, -1, -1}, "", 5},
        {"an index no slot has",
         Record(true, 0) + "," + Record(false, 9, 2, 0) + "," + emptyRest,
         {-1, -1, -1, -1, -1},
         "GameData.json: slotsData[1].slotIndex: 9 matches no free slot",
         6},
        {"a second record for one index",
         Record(false, 0, 1, 0) + "," + Record(false, 0, 3, 1) + "," + emptyRest,
         {1, -1, -1, -1, -1},
         "GameData.json: slotsData[1].slotIndex: 0 matches no free slot",
         6},
        {"a level no weapon has",
         Record(false, 0, 12, 0) + "," + emptyRest,
         {-1, -1, -1, -1, -1},
         "GameData.json: slotsData[0].dragableLevel: no Weapon of level 12",
         6},
        {"a kind that does not exist",
         Record(false, 0, 1, 5) + "," + emptyRest,
         {-1, -1, -1, -1, -1},
         "GameData.json: slotsData[0].dragableLevel: no item of kind 5 of level 1",
         6},
        {"fewer records than slots", Record(false, 1, 2, 1), {-1, 2, -1, -1, -1}, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::filesystem::remove(game.DataFile("GameData.json"));
        WriteSave(R"({"slotsData": [)" + c.records + "]}");
        const Json before = Json::parse("[" + c.records + "]");
        BootReady(3, true);
        for (size_t i = 0; i < kSlots.size(); ++i) EXPECT_EQ(LevelIn(kSlots[i]), c.levels[i]) << kSlots[i];
        EXPECT_TRUE(c.warning.empty() || Warned(c.warning)) << c.warning;
        const GameData& data = Data();
        EXPECT_EQ(data.slotsData.size(), c.recordsAfter);
        // Every slot is bound to a record of the game data, and the file's records come first, unchanged.
        for (const std::string& name : kSlots) {
            const SlotData* bound = &SlotNamed(name).SlotData();
            // The pointer must lie inside the vector's present storage. Records appended after a
            // slot was bound can move that storage, which would leave the slot pointing outside
            // this range.
            EXPECT_TRUE(bound >= data.slotsData.data() &&
                        bound < data.slotsData.data() + data.slotsData.size())
                << name;
        }
        // Read before the purchase below, which fills a record and saves: in the case with all
        // slots empty, record 0 would no longer match the file's.
        const Json saved = ReadSave();
        ASSERT_EQ(saved["slotsData"].size(), c.recordsAfter);
        for (size_t r = 0; r < before.size(); ++r)
            EXPECT_EQ(saved["slotsData"][r], before[r]) << "record " << r;
        // The next purchase lands in the first slot that is free.
        ActionManager::MergablePurchased.Raise(MergableType::Outfit);
        // Only the case with a doubled index puts an item in Slot 1, so only there does the
        // purchase move on to Slot 2; a slot whose record could not be used counts as free.
        const std::string first = c.levels[0] < 0 ? "Slot 1" : "Slot 2";
        EXPECT_EQ(LevelIn(first), 0) << first;
    }
}

TEST_F(MergeManagerTest, APurchaseTakesTheFirstFreeSlotThatCanShowItsKind) {
    struct Case {
        const char* name;
        std::vector<const char*> filled;  // weapons placed first
        MergableType bought;
        const char* lands;  // nullptr: nowhere
    };
    const Case cases[] = {
        {"an empty grid", {}, MergableType::Weapon, "Slot 1"},
        {"the first cell taken", {"Slot 1"}, MergableType::Outfit, "Slot 2"},
        {"a gap in the grid", {"Slot 1", "Slot 3"}, MergableType::Weapon, "Slot 2"},
        {"a full grid: a weapon to the weapon slot",
         {"Slot 1", "Slot 2", "Slot 3"},
         MergableType::Weapon,
         "Weapon Slot"},
        {"a full grid: an outfit skips the weapon slot",
         {"Slot 1", "Slot 2", "Slot 3"},
         MergableType::Outfit,
         "Outfit Slot"},
        {"nothing free for a weapon",
         {"Slot 1", "Slot 2", "Slot 3", "Weapon Slot"},
         MergableType::Weapon,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootReady();
        // Level 1 sets these apart from the bought item, which comes at level 0.
        for (const char* slot : c.filled) Place(slot, MergableType::Weapon, 1);
        int saves = 0;
        ActionManager::UpdateData.Add([&saves] { ++saves; });
        ActionManager::MergablePurchased.Raise(c.bought);
        for (const std::string& name : kSlots) {
            const bool wasFilled = std::find(c.filled.begin(), c.filled.end(), name) != c.filled.end();
            // Covers each slot, not just the target: for the gap in the grid the levels are 1, 0,
            // 1, -1, -1, and an item landing elsewhere would show.
            const int expected = wasFilled ? 1 : (c.lands && name == c.lands ? 0 : -1);
            EXPECT_EQ(LevelIn(name), expected) << name;
        }
        if (c.lands) {
            EXPECT_EQ(SlotNamed(c.lands).Mergable()->MergableType(), c.bought);
            EXPECT_EQ(saves, 1);
        } else {
            EXPECT_EQ(saves, 0) << "a purchase with no room changes nothing";
        }
    }
}

TEST_F(MergeManagerTest, TwoLevelOneOutfitsMergeIntoALevelTwoOutfitTiltedBackFromTheCell) {
    BootReady();
    SlotNamed("Slot 3").transform().SetEulerAngles(Vector3(10.f, 0.f, 0.f));
    Place("Slot 1", MergableType::Outfit, 1);
    Place("Slot 3", MergableType::Outfit, 1);
    engine.RunFor(0.3);
    Drag("Slot 1", "Slot 3");
    ASSERT_EQ(LevelIn("Slot 3"), 2);
    Mergable* made = SlotNamed("Slot 3").Mergable();
    // 340 is -20 degrees in the range 0 to 360: the cell's own 10 less 30.
    EXPECT_NEAR(made->transform().EulerAngles().x, 340.f, 1e-3);
    auto* outfit = dynamic_cast<MergeableOutfit*>(made);
    ASSERT_NE(outfit, nullptr);
    ASSERT_TRUE(outfit->outFit);
    // Levels count from 0, so level 2 is the third model, Level3.
    EXPECT_EQ(outfit->outFit->Name(), "Outfit Level3(Clone)");
}

TEST_F(MergeManagerTest, MergingUpFromTheFirstLevelReachesEachModelAndTheTopRefuses) {
    struct Case {
        const char* name;
        MergableType kind;
        int top;
    };
    const Case cases[] = {{"weapons", MergableType::Weapon, 7}, {"outfits", MergableType::Outfit, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootReady();
        // Slot 2 keeps the result of the last round and Slot 1 gets a fresh item of the same
        // level: two of level 0 make level 1, then that one and a new level 1 make level 2.
        // Weapons merge seven times this way, and the eighth drag, with two of level 7, is
        // refused.
        for (int level = 0; level <= c.top; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            if (level == 0) Place("Slot 2", c.kind, 0);
            Place("Slot 1", c.kind, level);
            engine.RunFor(0.3);
            Drag("Slot 1", "Slot 2");
            // Leaves before the lookups of level + 1 below; for weapons that would be entry 8 of
            // kGunTypeOfLevel, which ends at 7.
            if (level == c.top) {
                EXPECT_EQ(LevelIn("Slot 1"), level) << "the top goes home";
                EXPECT_EQ(LevelIn("Slot 2"), level);
                break;
            }
            ASSERT_EQ(LevelIn("Slot 2"), level + 1);
            EXPECT_EQ(LevelIn("Slot 1"), -1);
            Mergable* made = SlotNamed("Slot 2").Mergable();
            if (auto* weapon = dynamic_cast<MergeableWeapon*>(made)) {
                const std::string model(EnumName(static_cast<GunModelType>(level + 1)));
                EXPECT_EQ(weapon->gun ? weapon->gun->Name() : "", "Gun " + model + "(Clone)");
                EXPECT_EQ(weapon->GunType(), kGunTypeOfLevel[level + 1]);
            } else {
                auto* outfit = dynamic_cast<MergeableOutfit*>(made);
                ASSERT_NE(outfit, nullptr);
                const std::string model(EnumName(static_cast<OutFitModelType>(level + 1)));
                EXPECT_EQ(outfit->outFit ? outfit->outFit->Name() : "", "Outfit " + model + "(Clone)");
            }
        }
        EXPECT_EQ(ErrorCount(), 0);
    }
}

TEST_F(MergeManagerTest, ARestartOnTheSameDataFolderBringsTheGridBack) {
    BootReady();
    Place("Slot 2", MergableType::Weapon, 3);
    Place("Outfit Slot", MergableType::Outfit, 5);
    Place("Weapon Slot", MergableType::Weapon, 1);
    SlotNamed("Weapon Slot").SetSlot(nullptr);  // picked up and never put back
    // A copy, because Data() gives a reference into a store that the next boot replaces.
    const GameData before = Data();
    BootReady(3, true);
    // No call here asks for a save, so placing and clearing have to reach the file by themselves
    // for the restart to find the same grid.
    EXPECT_EQ(Data(), before);
    EXPECT_EQ(LevelIn("Slot 2"), 3);
    EXPECT_EQ(LevelIn("Outfit Slot"), 5);
    EXPECT_EQ(LevelIn("Weapon Slot"), -1);
    EXPECT_EQ(LevelIn("Slot 1"), -1);
}

}  // namespace
}  // namespace ks::test
