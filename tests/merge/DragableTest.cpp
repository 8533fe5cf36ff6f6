// Drag and merge: the follow per physics step, the drag point in front of the surface, every outcome of
// a release, the target choice with its tie rule, the double release, and a merge whose item underneath
// is taken away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "tests/merge/MergeFixture.h"

namespace ks::test {
namespace {

// Reads the hub's trace as text. In these lines "slot" names the signal that was raised, such as
// Merged or ActiveDragable, and not a slot of the grid.
class DragableTest : public MergeFixture {
protected:
    std::vector<std::string> MergedLines() const { return Lines("Merged"); }
    std::vector<std::string> Lines(const std::string& slot) const {
        std::vector<std::string> out;
        // The closing quote is part of the search text, so a signal whose name merely begins with
        // the wanted one does not match. Lines pile up until a test clears the trace, so a count
        // covers everything since the last clear.
        for (const std::string& line : game.TraceOf("hub"))
            if (line.find("\"slot\": \"" + slot + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(DragableTest, TheHeldItemCoversAFixedFractionOfTheWayInEachPhysicsStep) {
    BootReady();
    Dragable& item = Place("Slot 2", MergableType::Weapon, 0);
    // The press gets a frame of its own before the pointer moves, so that the drag has begun when
    // the new position arrives.
    Input::SetPointer(ScreenOf(item.gameObject()), true);
    engine.Frame();
    EXPECT_TRUE(item.dragging);
    const Vector2 pointer = ScreenOfWorld(Vector3(1.5f, 0.5f, 0.f));
    Input::MovePointer(pointer);
    engine.Frame();

    // The drag point is where the camera's ray meets the surface, 0.1 m nearer the camera.
    RaycastHit hit;
    const Ray ray = Get<Camera>("ObjectManager/Merge Camera").ScreenPointToRay(pointer);
    // The mask has just the bit of the "Water" layer set, so the ray can hit the drag surface but
    // not the items or slots in front of it.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << Layers::NameToLayer("Water")));
    EXPECT_NEAR(item.dragPosition.x, hit.point.x, 1e-4);
    EXPECT_NEAR(item.dragPosition.y, hit.point.y, 1e-4);
    EXPECT_NEAR(item.dragPosition.z, hit.point.z - 0.1f, 1e-4);

    // Start is read after the drag point has settled. Steps that already ran during the two frames
    // above do not matter, because every fraction below is measured from here.
    const Vector3 start = item.transform().Position();
    const Vector3 target = item.dragPosition;
    // Each step covers 0.325 of the remaining way and leaves 0.675 of it. After two steps 1 -
    // 0.675 * 0.675 = 0.544375 is covered, and after three about 0.6925.
    const float fractions[] = {0.325f, 0.544375f, 1.f - 0.675f * 0.675f * 0.675f};
    int steps = StepsSoFar();
    for (float expected : fractions) {
        while (StepsSoFar() == steps) engine.Frame();
        ++steps;
        // Exactly one step may have run; two within one frame would put the item at the fraction
        // of the next round.
        ASSERT_EQ(StepsSoFar(), steps);
        const Vector3 now = item.transform().Position();
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE("axis " + std::to_string(axis) + " after step " + std::to_string(steps));
            // Dividing by the whole way makes the three axes comparable. It needs start and target
            // to differ on each axis.
            EXPECT_NEAR((now[axis] - start[axis]) / (target[axis] - start[axis]), expected, 1e-4);
        }
    }
}

TEST_F(DragableTest, AReleaseMovesMergesOrSendsTheItemHome) {
    struct Item {
        const char* slot;
        MergableType kind;
        int level;
    };
    struct Case {
        const char* name;
        // With 2, only levels 0 and 1 have models, so two level-1 weapons are already at the top
        // and cannot merge.
        int weaponModels;  // levels of weapons the registry has models for
        // The first item is the one dragged; a second one, where given, lies on the target slot.
        std::vector<Item> items;
        // The name of any object in the scene, not just of a slot: "Far Corner" stands for a
        // release with no slot beneath it.
        const char* to;
        std::vector<std::pair<const char*, int>> levels;  // slot and its level afterwards (-1 empty)
        int merges;
    };
    const MergableType W = MergableType::Weapon, O = MergableType::Outfit;
    const Case cases[] = {
        {"an empty cell takes it", 8, {{"Slot 1", W, 0}}, "Slot 3", {{"Slot 1", -1}, {"Slot 3", 0}}, 0},
        {"an equal item merges into the next level where it lay",
         8,
         {{"Slot 1", W, 2}, {"Slot 3", W, 2}},
         "Slot 3",
         {{"Slot 1", -1}, {"Slot 3", 3}},
         1},
        {"two equal outfits merge",
         8,
         {{"Slot 1", O, 1}, {"Slot 2", O, 1}},
         "Slot 2",
         {{"Slot 1", -1}, {"Slot 2", 2}},
         1},
        {"another level sends it home",
         8,
         {{"Slot 1", W, 1}, {"Slot 3", W, 2}},
         "Slot 3",
         {{"Slot 1", 1}, {"Slot 3", 2}},
         0},
        {"another kind sends it home",
         8,
         {{"Slot 1", W, 1}, {"Slot 3", O, 1}},
         "Slot 3",
         {{"Slot 1", 1}, {"Slot 3", 1}},
         0},
        {"the top level with a model sends it home",
         2,
         {{"Slot 1", W, 1}, {"Slot 3", W, 1}},
         "Slot 3",
         {{"Slot 1", 1}, {"Slot 3", 1}},
         0},
        {"no slot under it sends it home", 8, {{"Slot 1", W, 0}}, "Far Corner", {{"Slot 1", 0}}, 0},
        {"a weapon lands in the weapon slot",
         8,
         {{"Slot 1", W, 4}},
         "Weapon Slot",
         {{"Slot 1", -1}, {"Weapon Slot", 4}},
         0},
        {"an outfit never lands in the weapon slot",
         8,
         {{"Slot 1", O, 1}},
         "Weapon Slot",
         {{"Slot 1", 1}, {"Weapon Slot", -1}},
         0},
        {"an outfit lands in the outfit slot",
         8,
         {{"Slot 3", O, 1}},
         "Outfit Slot",
         {{"Slot 3", -1}, {"Outfit Slot", 1}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the boot, so that the merge scene starts with this case's number of
        // weapon models. The trace is cleared as well, so the merge count does not include earlier
        // cases.
        WriteRegistry(c.weaponModels, EnumCount<OutFitModelType>());
        game.trace.lines.clear();
        BootReady();
        for (const Item& item : c.items) Place(item.slot, item.kind, item.level);
        // Longer than the quarter-second pop-in, so the items have their full size before the drag
        // begins.
        engine.RunFor(0.3);
        Drag(c.items.front().slot, c.to);
        // A merge leaves the dragged item's slot at -1 and raises the target by one: two weapons
        // of level 2 give -1 in Slot 1 and 3 in Slot 3. A refused drop leaves both levels as they
        // were.
        for (const auto& [slot, level] : c.levels) EXPECT_EQ(LevelIn(slot), level) << slot;
        EXPECT_EQ(static_cast<int>(MergedLines().size()), c.merges);
        // Every item on the grid stands on its slot's point.
        for (const auto& [slot, level] : c.levels) {
            // Slots expected to be empty have no item whose position could be checked.
            if (level < 0) continue;
            Dragable* item = ItemIn(slot);
            ASSERT_NE(item, nullptr) << slot;
            EXPECT_LT(Vector3::Distance(item->transform().Position(), SlotNamed(slot).Point().Position()),
                      1e-4)
                << slot;
        }
    }
}

TEST_F(DragableTest, AMergeAnnouncesTheTargetSlotKindAndNextLevelAfterBothItemsLeft) {
    BootReady();
    Dragable& dropped = Place("Slot 1", MergableType::Weapon, 2);
    Dragable& underneath = Place("Slot 2", MergableType::Weapon, 2);
    engine.RunFor(0.3);
    game.trace.lines.clear();
    Drag("Slot 1", "Slot 2");
    const std::vector<std::string> merged = MergedLines();
    ASSERT_EQ(merged.size(), 1u);
    // The arguments are the target slot, the kind and the level to create: 2 + 1 = 3, not the
    // level of the items that were merged.
    EXPECT_NE(merged[0].find(R"("args": ["Slot 2", "Weapon", 3])"), std::string::npos) << merged[0];
    // Both old items go back to the pool, the dropped one as well as the one beneath it; neither
    // is upgraded in place while it lies there.
    EXPECT_FALSE(dropped.gameObject().ActiveSelf());
    EXPECT_FALSE(underneath.gameObject().ActiveSelf());
    EXPECT_TRUE(dropped.slots.empty()) << "an item back in the pool overlaps nothing";
    EXPECT_TRUE(underneath.slots.empty());
    Dragable* made = ItemIn("Slot 2");
    ASSERT_NE(made, nullptr);
    // Level 3 of the weapons is the SMG, so the new item really shows the announced level.
    EXPECT_EQ(dynamic_cast<MergeableWeapon*>(made->Mergable())->GunModelType(), GunModelType::SMG);
}

TEST_F(DragableTest, AFreshItemListsOnlyTheSlotItStandsIn) {
    BootReady();
    Place("Slot 1", MergableType::Weapon, 0);
    Place("Slot 2", MergableType::Weapon, 0);
    engine.RunFor(0.3);
    // The merge sends two items back to the pool and leaves the new one in Slot 2, so the two
    // purchases below land in Slot 1 and Slot 3.
    Drag("Slot 1", "Slot 2");
    // Buying reuses the items that went back to the pool.
    ActionManager::MergablePurchased.Raise(MergableType::Weapon);
    ActionManager::MergablePurchased.Raise(MergableType::Weapon);
    engine.RunFor(0.1);
    for (const char* name : {"Slot 1", "Slot 3"}) {
        Dragable* item = ItemIn(name);
        ASSERT_NE(item, nullptr) << name;
        // An entry left over from the item's earlier life would make this 2, and the next release
        // could then choose a slot the item is nowhere near.
        ASSERT_EQ(item->slots.size(), 1u) << name;
        EXPECT_EQ(item->slots[0].Get(), &SlotNamed(name)) << name;
    }
}

// ChooseTarget is called directly with a list and a position, so the rule is tested without a
// drag. The order of the list stands for the order in which the item entered the slots.
TEST_F(DragableTest, OfEquallyNearSlotsTheOneEnteredLaterWins) {
    BootReady();
    Slot* s1 = &SlotNamed("Slot 1");
    Slot* s2 = &SlotNamed("Slot 2");
    Slot* s3 = &SlotNamed("Slot 3");
    struct Case {
        const char* name;
        std::vector<Slot*> listed;
        Vector3 at;
        Slot* target;
    };
    // The ties fit slots at x = -2, 0 and 2. At x = 0, Slots 1 and 3 are both 2 away and the later
    // entry wins. At x = -0.5, Slot 2 is 0.5 away and Slot 1 is 1.5 away, so distance decides
    // although Slot 1 was entered later. At x = 1, Slots 2 and 3 tie at 1 while Slot 1 is 3 away.
    const Case cases[] = {
        {"none listed", {}, Vector3(0, 2, 0), nullptr},
        {"a tie goes to the later", {s1, s3}, Vector3(0, 2, 0), s3},
        {"a tie goes to the later, either order", {s3, s1}, Vector3(0, 2, 0), s1},
        {"the nearest wins", {s2, s1}, Vector3(-0.5f, 2, 0), s2},
        {"a tie behind the nearest goes to the later", {s1, s2, s3}, Vector3(1, 2, 0), s3},
        {"the first entry counts once", {s2, s3, s2}, Vector3(1.5f, 2, 0), s3},
    };
    for (const Case& c : cases) {
        std::vector<Ref<Slot>> listed(c.listed.begin(), c.listed.end());
        EXPECT_EQ(Dragable::ChooseTarget(listed, c.at), c.target) << c.name;
    }
}

TEST_F(DragableTest, AReleaseOverItsHomeAndAnEmptyNeighbourGoesToTheNeighbourAndPulsesTwiceWhenHomeIsNearer) {
    struct Case {
        const char* name;
        // Both values lie in the range where the item touches the two slots at once. At -1.5 home
        // is 0.5 away and the neighbour 0.7; at -1.1 it is 0.9 against 0.3.
        float releaseX;
        int lightPulses;
    };
    // Slot 1 at x = -2 and Slot 2 moved to x = -0.8: their triggers overlap between -1.7 and -1.1.
    const Case cases[] = {{"home nearer", -1.5f, 2}, {"neighbour nearer", -1.1f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootReady();
        SlotNamed("Slot 2").transform().SetPosition(Vector3(-0.8f, 2.f, 0.f));
        Dragable& item = Place("Slot 1", MergableType::Weapon, 0);
        engine.RunFor(0.3);
        // Reset after the set-up, so that only the pulses of this one drag are counted.
        Haptics::ResetCounts();
        DragTo("Slot 1", ScreenOfWorld(Vector3(c.releaseX, 2.f, 0.f)));
        EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 1);
        // One light pulse belongs to each handling of the release: two when home is the nearer
        // slot, one when the neighbour is. The item ends in the neighbour either way.
        EXPECT_EQ(Haptics::Count(Haptics::Pulse::LightImpact), c.lightPulses);
        EXPECT_EQ(ItemIn("Slot 2"), &item);
        EXPECT_TRUE(SlotNamed("Slot 1").IsEmpty());
        // One line for the press plus one per handling: three when home is nearer, two otherwise.
        EXPECT_EQ(Lines("ActiveDragable").size(), static_cast<size_t>(1 + c.lightPulses))
            << "announced at the press and at every handling of the release";
        // The next case counts its ActiveDragable lines from zero.
        game.trace.lines.clear();
    }
}

TEST_F(DragableTest, AMergeWhoseItemUnderneathIsPickedUpMeanwhileSendsTheDroppedItemHome) {
    BootReady();
    Dragable& dropped = Place("Slot 1", MergableType::Weapon, 1);
    Dragable& underneath = Place("Slot 3", MergableType::Weapon, 1);
    engine.RunFor(0.3);
    const Vector2 target = ScreenOf(Named("Slot 3"));
    Input::SetPointer(ScreenOf(Named("Slot 1")), true);
    engine.Frame();
    // The item trails the pointer by a fraction per physics step, so the pointer rests on the
    // target for many frames. After ten steps about 2% of the way is left, and the item overlaps
    // Slot 3 when it is released.
    for (int i = 0; i < 30; ++i) {
        Input::MovePointer(target);
        engine.Frame();
    }
    Input::SetPointer(target, false);
    // Handles the release and starts the short wait before the merge; running longer here would
    // let the merge finish.
    engine.Frame();
    // Within the 0.05 s of the merge, the item underneath is taken.
    underneath.OnPointerDown();
    // Well past the 0.05 s, so a merge that still went ahead would show up in the trace.
    engine.RunFor(0.2);
    EXPECT_TRUE(MergedLines().empty());
    EXPECT_TRUE(dropped.gameObject().ActiveSelf());
    EXPECT_TRUE(underneath.gameObject().ActiveSelf());
    EXPECT_EQ(ItemIn("Slot 1"), &dropped) << "the dropped item went home";
    // Only now is the picked-up item let go. It has to find its own slot still free, which it
    // would not if the dropped item had taken Slot 3.
    underneath.OnPointerUp();
    engine.RunFor(0.1);
    EXPECT_EQ(ItemIn("Slot 3"), &underneath);
    EXPECT_EQ(LevelIn("Slot 1"), 1);
    EXPECT_EQ(LevelIn("Slot 3"), 1);
}

TEST_F(DragableTest, AMoveRunsUnderTheItemsMoveIdAndAPressPulsesTheSelection) {
    BootReady();
    Dragable& item = Place("Slot 1", MergableType::Weapon, 0);
    engine.RunFor(0.3);
    Haptics::ResetCounts();
    // The handlers are called directly and the pointer never moves, so the item still overlaps
    // just its home slot and the release sends it back there.
    item.OnPointerDown();
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 1);
    EXPECT_TRUE(SlotNamed("Slot 1").IsEmpty()) << "the home slot is emptied at the press";
    item.OnPointerUp();
    // The id joins the object's instance id and "Move": an item with the instance id 42 would move
    // under "42Move". Items therefore never share a move id.
    const TweenId id(std::to_string(item.gameObject().GetInstanceID()) + "Move");
    EXPECT_TRUE(Tween::IsTweening(id));
    engine.RunFor(0.1);
    // The move home is over within 0.1 s, and only then is the slot checked for its item.
    EXPECT_FALSE(Tween::IsTweening(id));
    EXPECT_EQ(ItemIn("Slot 1"), &item);
}

}  // namespace
}  // namespace ks::test
