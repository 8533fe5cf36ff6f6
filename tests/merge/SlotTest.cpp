// Slots: the record mirrors the content (and is the game data's own entry), every change asks for one
// save, items turn to the slot's X angle, and the equip slots name their kind and announce their item
// when the level starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/merge/MergeFixture.h"

namespace ks::test {
namespace {

// Places, drags and removes items, then reads back their angles, the slot's record, the saved file
// and the events raised. Most items enter through Place, while SetSlot is called directly to empty
// a slot or set an item again. The listeners are added after the boot, so they record only what
// the test itself causes. The equip slot tests raise StartLevel by hand and compare the whole list
// of announcements, so a repeated one fails too.
class SlotTest : public MergeFixture {};

TEST_F(SlotTest, AnItemTurnsToTheSlotsXAngleAndAnOutfitThirtyDegreesFurtherBack) {
    struct Case {
        const char* name;
        MergableType kind;
        float slotX;
        float itemX;
    };
    // A weapon takes the slot's X angle and an outfit takes it less 30 degrees, wrapped into 0 to
    // 360: 10 - 30 = -20 reads as 340, and 45 - 30 = 15.
    const Case cases[] = {
        {"weapon in a cell at 10", MergableType::Weapon, 10.f, 10.f},
        {"outfit in a cell at 10", MergableType::Outfit, 10.f, 340.f},
        {"outfit in a cell at 45", MergableType::Outfit, 45.f, 15.f},
        {"weapon in an upright cell", MergableType::Weapon, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootReady();
        Slot& slot = SlotNamed("Slot 2");
        // The slot is turned before the item is placed, because the item takes its angle on being
        // set.
        slot.transform().SetEulerAngles(Vector3(c.slotX, 0.f, 0.f));
        Dragable& item = Place("Slot 2", c.kind, 1);
        EXPECT_NEAR(item.transform().EulerAngles().x, c.itemX, 1e-3);
        // The item's own Y and Z angles stay as they are.
        item.transform().SetEulerAngles(Vector3(0.f, 20.f, 5.f));
        // The line above zeroed X, so setting the item into the same slot again must restore X
        // alone: an outfit at slot angle 10 goes from 0 back to 340.
        slot.SetSlot(&item);
        const Vector3 angles = item.transform().EulerAngles();
        EXPECT_NEAR(angles.x, c.itemX, 1e-3);
        EXPECT_NEAR(angles.y, 20.f, 1e-3);
        EXPECT_NEAR(angles.z, 5.f, 1e-3);
    }
}

TEST_F(SlotTest, TheRecordIsTheGameDataEntryAndEmptyingItKeepsTheLastItemsLevelAndKind) {
    BootReady();
    int saves = 0;
    ActionManager::UpdateData.Add([&saves] { ++saves; });
    Slot& slot = SlotNamed("Slot 1");
    Dragable& item = Place("Slot 1", MergableType::Weapon, 3);
    EXPECT_EQ(saves, 1) << "filling saves once";
    GameData* data = ActionManager::GameData.Call();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->slotsData.empty());
    // Addresses are compared because a copy with equal fields would also pass the value check that
    // follows.
    EXPECT_EQ(&data->slotsData[0], &slot.SlotData()) << "the slot changes the game data's own entry";
    // The values are the empty flag, the index, the level and the kind. The index counts from 0,
    // so Slot 1 has index 0.
    EXPECT_EQ(data->slotsData[0], (SlotData{false, 0, 3, MergableType::Weapon}));

    slot.SetSlot(nullptr);
    EXPECT_EQ(saves, 2) << "emptying saves once";
    // Only the flag changes. Level 3 and the kind stay behind, so code that reads a record must
    // look at emptySlot before it uses them.
    EXPECT_EQ(data->slotsData[0], (SlotData{true, 0, 3, MergableType::Weapon}));
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot.Mergable(), nullptr);

    slot.SetSlot(&item);
    EXPECT_EQ(saves, 3);
    EXPECT_FALSE(slot.IsEmpty());
    // The file holds what the slot holds, written in the same frame.
    const std::string file = game.DataFile("GameData.json");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"dragableLevel\": 3"), std::string::npos) << text.str();
}

TEST_F(SlotTest, EquipSlotsNameTheirKindAndAnnounceTheirItemWhenTheLevelStarts) {
    struct Case {
        const char* name;
        int weaponLevel;  // -1: empty
        int outfitLevel;
        std::pair<GunType, GunModelType> gun;
        int outfit;
    };
    // Weapon level 2 is the shotgun and level 4 the AK47, and an empty weapon slot gives Pistol1.
    // An empty outfit slot announces 0, the same as a level 0 outfit.
    const Case cases[] = {
        {"both empty", -1, -1, {GunType::Pistol, GunModelType::Pistol1}, 0},
        {"a shotgun and the fourth outfit", 2, 3, {GunType::Shotgun, GunModelType::Shotgun}, 3},
        {"an AK47 and the first outfit", 4, 0, {GunType::Riffle, GunModelType::AK47}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootReady();
        EXPECT_EQ(Get<Text>("Merge Manager/Weapon Slot/Label").GetText(), "Weapon");
        EXPECT_EQ(Get<Text>("Merge Manager/Outfit Slot/Label").GetText(), "Outfit");
        std::vector<std::pair<GunType, GunModelType>> guns;
        std::vector<int> outfits;
        // Added before the items are placed, so the one-entry lists below also show that equipping
        // raises neither event; the start of the level does.
        ActionManager::SetActiveGun.Add([&guns](GunType t, GunModelType m) { guns.emplace_back(t, m); });
        ActionManager::SetActiveOutfit.Add([&outfits](int level) { outfits.push_back(level); });
        if (c.weaponLevel >= 0) Place("Weapon Slot", MergableType::Weapon, c.weaponLevel);
        if (c.outfitLevel >= 0) Place("Outfit Slot", MergableType::Outfit, c.outfitLevel);
        ActionManager::StartLevel.Raise();
        EXPECT_EQ(guns, (std::vector<std::pair<GunType, GunModelType>>{c.gun}));
        EXPECT_EQ(outfits, (std::vector<int>{c.outfit}));
    }
}

TEST_F(SlotTest, TheEquippedWeaponDraggedOutStaysOnThePreviewAndTheEmptySlotAnnouncesThePistol) {
    BootReady();
    Place("Weapon Slot", MergableType::Weapon, 2);
    Transform& rifleAnchor = Named("Preview/Rifle Anchor").transform();
    // Level 2 is a shotgun, which the preview holds at the rifle anchor.
    ASSERT_EQ(rifleAnchor.ChildCount(), 1);
    EXPECT_EQ(rifleAnchor.GetChild(0)->Name(), "Preview Rifle(Clone)");
    Drag("Weapon Slot", "Slot 1");
    EXPECT_EQ(LevelIn("Slot 1"), 2);
    EXPECT_TRUE(SlotNamed("Weapon Slot").IsEmpty());
    ASSERT_EQ(rifleAnchor.ChildCount(), 1) << "emptying an equip slot leaves the preview as it was";

    std::vector<std::pair<GunType, GunModelType>> guns;
    ActionManager::SetActiveGun.Add([&guns](GunType t, GunModelType m) { guns.emplace_back(t, m); });
    ActionManager::StartLevel.Raise();
    // The announcement follows the slot and not the preview, which still holds the shotgun at this
    // point.
    EXPECT_EQ(guns,
              (std::vector<std::pair<GunType, GunModelType>>{{GunType::Pistol, GunModelType::Pistol1}}));
}

TEST_F(SlotTest, ARestingItemIsListedByTheTriggerOfItsSlotOnly) {
    BootReady();
    Dragable& item = Place("Slot 2", MergableType::Weapon, 0);
    // Gives the triggers time to report the resting item.
    engine.RunFor(0.1);
    // Exactly one entry, so the neighbouring slots' triggers must not reach an item at rest in
    // this one.
    ASSERT_EQ(item.slots.size(), 1u);
    EXPECT_EQ(item.slots[0].Get(), &SlotNamed("Slot 2"));
}

}  // namespace
}  // namespace ks::test
