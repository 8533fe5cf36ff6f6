// The bundled merge screen of the scene "Main": its slots in the order purchases fill them, each one a
// trigger on "Ignore Raycast" drawn as a tile and reachable by a finger, the grid size of GridSettings,
// the preview's outfits and anchors, and the two taps that open the level and start the fight.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ObjectManager.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScreenPoints.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/UiRaycast.h"
#include "merge/CharacterVisual.h"
#include "merge/DragController.h"
#include "merge/Dragable.h"
#include "merge/EquipSlot.h"
#include "merge/GridSettings.h"
#include "merge/Mergable.h"
#include "merge/MergeManager.h"
#include "merge/MergeSlot.h"
#include "tests/support/GameFixture.h"

namespace ks::test {
namespace {

// Loads the scene "Main" into an engine that also steps physics and input, then checks what its
// merge screen holds and how it answers taps. SetUp adds both systems before the scene loads and
// lets 0.2 seconds pass, so the tests read a scene that has already started up. Named finds an
// object by name; Click turns that object into a screen point and sends a press and a release
// there, so a tap lands on whatever lies on top at that point and not on the named object as such.
class MergeContentTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::ResetSize();
        game.engine.AddSystem(&physics);
        game.engine.AddSystem(&input);
        game.engine.LoadScene("Main");
        game.engine.RunFor(0.2);
        scene = &game.ActiveScene();
    }
    void TearDown() override {
        Input::Reset();
        // Both systems were handed over by address and are destroyed before game, which is
        // declared first, so they leave the engine while they still exist.
        game.engine.RemoveSystem(&input);
        game.engine.RemoveSystem(&physics);
    }
    GameObject& Named(const std::string& name) {
        GameObject* found = scene->Find(name);
        EXPECT_NE(found, nullptr) << name;
        // EXPECT_NE only records the failure, and the fatal ASSERT macros need a void function, so
        // a throw ends the test before a null pointer is dereferenced.
        if (!found) throw std::runtime_error("missing " + name);
        return *found;
    }
    void Click(const std::string& name) {
        const std::optional<Vector2> point = ScreenPoints::Of(Named(name));
        ASSERT_TRUE(point.has_value()) << name;
        Input::SetPointer(*point, true);
        game.engine.Frame();
        // Press and release each get a frame of their own, so the input system sees the pointer
        // down and then up; set within one frame, the release would overwrite the press before it
        // was read.
        Input::SetPointer(*point, false);
        game.engine.Frame();
    }

    GameFixture game;
    PhysicsSystem physics;
    InputSystem input;
    Scene* scene = nullptr;
};

TEST_F(MergeContentTest, TheSlotsStandInPurchaseOrderAsReachableTilesOfTheGridSize) {
    const MergeManager* manager = scene->FindFirstObjectOfType<MergeManager>();
    ASSERT_NE(manager, nullptr);
    const GridSettings* grid = AssetDatabase::Load<GridSettings>("managers/GridSettings");
    ASSERT_NE(grid, nullptr);
    const int cells = grid->gridSize.x * grid->gridSize.y;
    ASSERT_EQ(static_cast<int>(manager->mergeSlots.size()), cells + 2);
    std::set<std::pair<int, int>> points;
    for (int i = 0; i < cells + 2; ++i) {
        const Slot* slot = manager->mergeSlots[static_cast<size_t>(i)].Get();
        ASSERT_NE(slot, nullptr);
        // With 12 cells, for example, i = 0 expects "Slot 1", i = 11 "Slot 12", i = 12 "Weapon
        // Slot" and i = 13 "Outfit Slot".
        const std::string expected = i < cells    ? "Slot " + std::to_string(i + 1)
                                     : i == cells ? "Weapon Slot"
                                                  : "Outfit Slot";
        SCOPED_TRACE(expected);
        EXPECT_EQ(slot->Name(), expected);
        EXPECT_EQ(slot->SlotType(), i < cells ? SlotType::Merge : SlotType::Equip);
        EXPECT_EQ(i < cells, dynamic_cast<const MergeSlot*>(slot) != nullptr);
        EXPECT_EQ(slot->gameObject().Layer(), Layers::kIgnoreRaycast);
        const BoxCollider* trigger = slot->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_NE(slot->GetComponent<ShapeRenderer>(), nullptr);
        EXPECT_NE(slot->point.Get(), nullptr);
        // A finger reaches it: on screen, under no widget, apart from every other slot.
        const std::optional<Vector2> at = ScreenPoints::Of(slot->gameObject());
        ASSERT_TRUE(at.has_value());
        EXPECT_GT(at->x, 0.f);
        EXPECT_LT(at->x, static_cast<float>(Screen::Width()));
        EXPECT_GT(at->y, 0.f);
        EXPECT_LT(at->y, static_cast<float>(Screen::Height()));
        EXPECT_EQ(UiRaycast::Raycast(*scene, *at), nullptr) << "a widget covers it";
        // Sorts the point into a square of 50 by 50 pixels; insert reports false if an earlier
        // slot took that square. (120, 260) and (140, 280) both give (2, 5) and would fail.
        EXPECT_TRUE(points.insert({static_cast<int>(at->x) / 50, static_cast<int>(at->y) / 50}).second);
    }
    const auto* weapon =
        dynamic_cast<const EquipSlot*>(manager->mergeSlots[static_cast<size_t>(cells)].Get());
    const auto* outfit =
        dynamic_cast<const EquipSlot*>(manager->mergeSlots[static_cast<size_t>(cells + 1)].Get());
    ASSERT_TRUE(weapon && outfit);
    EXPECT_EQ(weapon->MergableType(), MergableType::Weapon);
    EXPECT_EQ(outfit->MergableType(), MergableType::Outfit);
    EXPECT_EQ(weapon->label->GetText(), "Weapon");
    EXPECT_EQ(outfit->label->GetText(), "Outfit");
}

TEST_F(MergeContentTest, ABoughtItemTakesThePressAtItsSlotAndTheDragRayFindsTheSurface) {
    Click("Buy Weapon Button");
    Click("Buy Outfit Button");
    const Slot& first = *Named("Slot 1").GetComponent<Slot>();
    const Slot& second = *Named("Slot 2").GetComponent<Slot>();
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_EQ(second.Mergable()->MergableType(), MergableType::Outfit);
    const std::optional<Vector2> at = ScreenPoints::Of(first.gameObject());
    ASSERT_TRUE(at.has_value());
    // The point lies over both the slot's trigger and the item standing in it, and the item has to
    // take the press.
    EXPECT_EQ(input.Dispatcher().PickCollider(*scene, *at), &first.dragable->gameObject());

    const Camera* camera = ObjectManager::Instance().OrthoCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    const DragController* controller = scene->FindFirstObjectOfType<DragController>();
    ASSERT_NE(controller, nullptr);
    RaycastHit hit;
    // The same screen point, cast with the controller's own layer mask, must pass the item and the
    // slot and hit the surface.
    ASSERT_TRUE(
        Physics::Raycast(camera->ScreenPointToRay(*at), hit, Physics::kInfinity, controller->layerMask));
    EXPECT_EQ(hit.collider->Name(), "Drag Surface");
    // Smaller z is nearer the viewer here: a hit at z = -0.5 would need the resting item at a z
    // above -0.6.
    EXPECT_LT(hit.point.z - 0.1f, first.dragable->transform().Position().z)
        << "a held item comes to the front";
}

TEST_F(MergeContentTest, ThePreviewWearsOneOfSevenOutfitsAndHasBothAnchorsOnTheUiLayer) {
    const CharacterVisual* preview = scene->FindFirstObjectOfType<CharacterVisual>();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->outfits.size(), 7u);
    int shown = 0;
    for (const Ref<GameObject>& outfit : preview->outfits) {
        ASSERT_TRUE(outfit);
        shown += outfit->ActiveSelf() ? 1 : 0;
    }
    // Count and index together say that outfit 0 is the only one shown.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(preview->outfits[0]->ActiveSelf());
    ASSERT_TRUE(preview->pistolAnchor && preview->rifleAnchor);
    for (GameObject* object :
         std::vector<GameObject*>{&preview->gameObject(), &preview->pistolAnchor->gameObject(),
                                  &preview->rifleAnchor->gameObject()})
        EXPECT_EQ(object->Layer(), Layers::kUI) << object->Name();
    EXPECT_TRUE(ObjectManager::Instance().OrthoCamera()->Renders(Layers::kUI));
}

TEST_F(MergeContentTest, TheFirstTapOpensTheLevelAndHidesTheMergeScreenTheSecondStartsTheFight) {
    int starts = 0;
    ActionManager::StartLevel.Add([&starts] { ++starts; });
    Click("Start Button");
    EXPECT_EQ(starts, 1) << "the merge panel's button lies over the start button";
    EXPECT_FALSE(Named("Merge Panel").ActiveSelf());
    EXPECT_FALSE(GameManager::Instance().ExecuteGame());
    // The same point is tapped again; with the merge panel now inactive, the press reaches the
    // start button below it, which starts the fight without raising StartLevel a second time.
    Click("Start Button");
    EXPECT_TRUE(GameManager::Instance().ExecuteGame());
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace ks::test
