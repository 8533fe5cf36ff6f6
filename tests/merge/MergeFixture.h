#pragma once
// MergeFixture: a small merge screen per test, on the pool and screen fixture (engine on the headless
// clock, every type registered, a scratch asset folder, a fresh data folder, an empty hub).
// - Physics and input run, so presses, triggers and drags go through the engine as a finger's would.
// - The scratch folder holds the two item templates, one model template per weapon and outfit level and
//   two preview guns, and a registry "managers/TestPrefabs" naming them all; a test may replace the
//   registry (WriteRegistry) to leave levels out.
// - The scene: managers, the data store, the pool, an orthographic camera at z = -10 looking along +z, a
//   "Merge Manager" with "Slot 1".."Slot 3" in a row at y = 2, then "Weapon Slot" and "Outfit Slot", a drag
//   surface behind them on the layer "Water", the drag controller and a "Preview" with seven outfits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScreenPoints.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Haptics.h"
#include "merge/Dragable.h"
#include "merge/EquipSlot.h"
#include "merge/Mergable.h"
#include "merge/MergeManager.h"
#include "merge/MergeableOutfit.h"
#include "merge/MergeableWeapon.h"
#include "merge/Slot.h"
#include "tests/pools/GameSceneTest.h"

namespace ks::test {

// The gun type the test registry gives each weapon level.
inline const GunType kGunTypeOfLevel[] = {GunType::Pistol,     GunType::Pistol,    GunType::Shotgun,
                                          GunType::SMG,        GunType::Riffle,    GunType::Riffle,
                                          GunType::HandWeapon, GunType::HandWeapon};

// Counts the physics steps of its scene.
class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Registers the step counter once per process.
inline void RegisterMergeTestTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    if (!registry.Find<StepCounter>()) registry.Component<StepCounter>("MergeStepCounter");
}

class MergeFixture : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        Haptics::ResetCounts();
        RegisterMergeTestTypes();
        WriteTemplates();
    }
    void TearDown() override {
        Input::Reset();
        engine.RemoveSystem(&input);
        engine.RemoveSystem(&physics);
    }

    // A registry with the mergeable gun models of these weapon levels and the outfit models of these
    // outfit levels (all of them unless a test writes its own first).
    void WriteRegistry(int weaponLevels, int outfitLevels) {
        std::string guns, outfits;
        for (int level = 0; level < weaponLevels; ++level) {
            const std::string model(EnumName(static_cast<GunModelType>(level)));
            guns += std::string(guns.empty() ? "" : ", ") + R"({"gunModelType": ")" + model +
                    R"(", "gunType": ")" + std::string(EnumName(kGunTypeOfLevel[level])) +
                    R"(", "gunPrefab": {"asset": "templates/test/guns/)" + model + R"("}})";
        }
        for (int level = 0; level < outfitLevels; ++level) {
            const std::string model(EnumName(static_cast<OutFitModelType>(level)));
            outfits += std::string(outfits.empty() ? "" : ", ") + R"({"type": ")" + model +
                       R"(", "modelPrefab": {"asset": "templates/test/outfits/)" + model + R"("}})";
        }
        assets.Write("managers/TestPrefabs.asset.json",
                     R"({"type": "PrefabManager", "fields": {
              "gunPrefabs": [
                {"gunType": "Pistol", "gunModels": [{"gunModelType": "Pistol2", "gunPrefab": {"asset": "templates/test/PreviewPistol"}}]},
                {"gunType": "Shotgun", "gunModels": [{"gunModelType": "Shotgun", "gunPrefab": {"asset": "templates/test/PreviewRifle"}}]}],
              "outfitModels": [)" +
                         outfits + R"(], "mergableGunModels": [)" + guns + "]}}");
        AssetDatabase::ClearCache();
    }

    // The merge screen; `gridCells` cells in a row, each 2 m apart. Unless asked to keep it, the grid
    // saved by an earlier boot of the same test is forgotten first.
    Scene& BootMerge(int gridCells = 3, bool keepSavedGrid = false) {
        if (!keepSavedGrid) std::filesystem::remove(game.DataFile("GameData.json"));
        std::string cells;
        for (int i = 0; i < gridCells; ++i) {
            const float x = -2.f + 2.f * static_cast<float>(i);
            cells += SlotJson("Slot " + std::to_string(i + 1),
                              R"({"type": "MergeSlot")" + PointRef(i + 1) + "}", x, 2.f) +
                     ",";
        }
        const std::string equip =
            SlotJson(
                "Weapon Slot",
                R"({"type": "EquipSlot", "slotType": "Equip", "mergableType": "Weapon", "mergeManager": {"ref": "Merge Manager"}, "label": {"ref": "Merge Manager/Weapon Slot/Label"}})",
                -1.f, -1.f) +
            "," +
            SlotJson(
                "Outfit Slot",
                R"({"type": "EquipSlot", "slotType": "Equip", "mergableType": "Outfit", "mergeManager": {"ref": "Merge Manager"}, "label": {"ref": "Merge Manager/Outfit Slot/Label"}})",
                1.f, -1.f);
        std::string outfitObjects;
        for (int i = 0; i < 7; ++i)
            outfitObjects +=
                std::string(i ? ", " : "") + R"({"name": "Outfit )" + std::to_string(i) + R"("})";
        std::string outfitRefs;
        for (int i = 0; i < 7; ++i)
            outfitRefs +=
                std::string(i ? ", " : "") + R"({"ref": "Preview/Outfit )" + std::to_string(i) + R"("})";
        return Boot(R"([
            {"name": "ZelmManagers", "components": [{"type": "ZelmManagers", "prefabManger": {"asset": "managers/TestPrefabs"}}]},
            {"name": "ObjectManager", "components": [{"type": "ObjectManager", "orthoCamera": {"ref": "ObjectManager/Merge Camera"}}],
             "children": [{"name": "Merge Camera", "position": [0, 0, -10],
                           "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]}]},
            {"name": "DataManager", "components": [{"type": "DataManager"}]},
            {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
                {"poolType": "MergableWeapon", "startingCreateCount": 2, "prefabs": [{"asset": "templates/test/Weapon"}]},
                {"poolType": "MergableOutfit", "startingCreateCount": 2, "prefabs": [{"asset": "templates/test/Outfit"}]}]}]},
            {"name": "Merge Manager", "components": [{"type": "MergeManager", "characterVisual": {"ref": "Preview"}}],
             "children": [)" +
                    cells + equip + R"(]},
            {"name": "Drag Surface", "layer": "Water", "position": [0, 0, 0.5],
             "components": [{"type": "BoxCollider", "size": [20, 20, 0.1]}]},
            {"name": "Far Corner", "layer": "Ignore Raycast", "position": [-2, -4, 0],
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.2, 0.2, 0.2]}]},
            {"name": "Drag Controller", "components": [{"type": "DragController", "layerMask": 16}]},
            {"name": "Preview", "position": [0, -3.5, 0],
             "components": [)" +
                    PreviewAnimation() + R"({"type": "CharacterVisual", "outfits": [)" + outfitRefs + R"(])" +
                    (animatedPreview ? "" : R"(, "pistolAnchor": {"ref": "Preview/Pistol Anchor"},
                                          "rifleAnchor": {"ref": "Preview/Rifle Anchor"})") +
                    R"(}],
             "children": [{"name": "Pistol Anchor"}, {"name": "Rifle Anchor"}, )" +
                    outfitObjects + R"(]},
            {"name": "Steps", "components": [{"type": "MergeStepCounter"}]}
        ])");
    }

    // With it set, the preview carries an Animator and the character animation component, whose pistol
    // and rifle points are the anchors (none are authored on the preview itself).
    bool animatedPreview = false;
    std::string PreviewAnimation() {
        if (!animatedPreview) return "";
        assets.Write("animations/Preview.asset.json", R"({"type": "AnimatorController", "fields": {"layers": [
            {"name": "Base", "defaultState": "PistolCoverWait", "states": [
                {"name": "PistolCoverWait", "loop": true}, {"name": "PistolIdle", "loop": true},
                {"name": "RifleIdle", "loop": true}]},
            {"name": "Reloading", "defaultWeight": 0, "states": []}]}})");
        return R"({"type": "Animator", "controller": {"asset": "animations/Preview"}},
                  {"type": "AnimationController", "pistolPoint": {"ref": "Preview/Pistol Anchor"},
                   "rifflePoint": {"ref": "Preview/Rifle Anchor"}}, )";
    }

    // Boots the screen and runs until the data store has announced the game data.
    Scene& BootReady(int gridCells = 3, bool keepSavedGrid = false) {
        Scene& s = BootMerge(gridCells, keepSavedGrid);
        engine.RunFor(0.2);
        return s;
    }

    Slot& SlotNamed(const std::string& name) { return Get<Slot>(name); }
    // The item standing in the slot, or null.
    Dragable* ItemIn(const std::string& slot) { return SlotNamed(slot).dragable.Get(); }
    // The level of the slot's item, or -1 when it is empty.
    int LevelIn(const std::string& slot) {
        Slot& s = SlotNamed(slot);
        const Mergable* m = s.Mergable();
        return s.IsEmpty() || !m ? -1 : m->GetLevel();
    }
    // A new item of the kind and level in the slot, as a restore or a merge makes it.
    Dragable& Place(const std::string& slot, MergableType kind, int level) {
        Get<MergeManager>("Merge Manager").OnMerged(&SlotNamed(slot), kind, level);
        Dragable* item = ItemIn(slot);
        EXPECT_NE(item, nullptr) << slot;
        if (!item) throw std::runtime_error("no item placed");
        return *item;
    }

    Vector2 ScreenOf(const GameObject& object) {
        std::optional<Vector2> p = ScreenPoints::Of(object);
        EXPECT_TRUE(p.has_value()) << object.Name() << " is not on screen";
        return p.value_or(Vector2());
    }
    // The screen point of a world point through the merge camera.
    Vector2 ScreenOfWorld(const Vector3& world) {
        const Vector3 p = Get<Camera>("ObjectManager/Merge Camera").WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    }
    // Presses where the slot is (its item takes the press), drags to the screen point over `frames`
    // frames, holds there a moment so the item arrives under the finger, releases and lets the move or
    // merge finish.
    void DragTo(const std::string& from, const Vector2& to, int frames = 20) {
        const Vector2 a = ScreenOf(Named(from));
        Input::SetPointer(a, true);
        engine.Frame();
        for (int i = 1; i <= frames; ++i) {
            Input::MovePointer(
                Vector2::LerpUnclamped(a, to, static_cast<float>(i) / static_cast<float>(frames)));
            engine.Frame();
        }
        engine.RunFrames(10);
        Input::SetPointer(to, false);
        engine.Frame();
        engine.RunFor(0.1);
    }
    void Drag(const std::string& from, const std::string& to, int frames = 20) {
        DragTo(from, ScreenOf(Named(to)), frames);
    }

    int StepsSoFar() { return Get<StepCounter>("Steps").steps; }

    PhysicsSystem physics;
    InputSystem input;

private:
    static std::string PointRef(int cell) {
        return R"(, "point": {"ref": "Merge Manager/Slot )" + std::to_string(cell) + R"(/Point"})";
    }
    // A slot object: a trigger on "Ignore Raycast" with an item point 0.2 m in front of it and a label.
    static std::string SlotJson(const std::string& name, const std::string& component, float x, float y) {
        return R"({"name": ")" + name + R"(", "layer": "Ignore Raycast", "position": [)" + Num(x) + ", " +
               Num(y) + R"(, 0], "components": [)" + component +
               R"(, {"type": "BoxCollider", "isTrigger": true, "size": [1.8, 1.8, 1]}],
                  "children": [{"name": "Point", "position": [0, 0, -0.2]},
                               {"name": "Label", "components": [{"type": "Text", "text": "?"}]}]})";
    }
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        return s;
    }

    void WriteTemplates() {
        const char* item = R"({"name": "%s", "components": [
            {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "%s", "mergableType": "%s"},
            {"type": "Dragable"}]})";
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, item, "Weapon", "MergeableWeapon", "Weapon");
        assets.Write("templates/test/Weapon.template.json", buffer);
        std::snprintf(buffer, sizeof buffer, item, "Outfit", "MergeableOutfit", "Outfit");
        assets.Write("templates/test/Outfit.template.json", buffer);
        for (int level = 0; level < EnumCount<GunModelType>(); ++level) {
            const std::string model(EnumName(static_cast<GunModelType>(level)));
            assets.Write("templates/test/guns/" + model + ".template.json",
                         R"({"name": "Gun )" + model + R"("})");
        }
        for (int level = 0; level < EnumCount<OutFitModelType>(); ++level) {
            const std::string model(EnumName(static_cast<OutFitModelType>(level)));
            assets.Write("templates/test/outfits/" + model + ".template.json",
                         R"({"name": "Outfit )" + model + R"("})");
        }
        assets.Write("templates/test/PreviewPistol.template.json",
                     R"({"name": "Preview Pistol", "children": [{"name": "Grip"}]})");
        assets.Write("templates/test/PreviewRifle.template.json", R"({"name": "Preview Rifle"})");
        WriteRegistry(EnumCount<GunModelType>(), EnumCount<OutFitModelType>());
    }
};

}  // namespace ks::test
