// The bundled player content: the scene "Main" carries the player, its camera rig and the combat HUD;
// every bundled gun, equipped in turn, hangs on the right mount of both rigs; the seven outfits look
// different; and every level gives each player and enemy cover a wall of its kind, a ground to stand
// on, and runs whose curves never pass through a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Files.h"
#include "engine/tween/PathCurve.h"
#include "levels/CoverWall.h"
#include "levels/EnemyWave.h"
#include "levels/LevelController.h"
#include "persistence/PrefManager.h"
#include "player/AnimationController.h"
#include "player/CameraMovement.h"
#include "player/CarController.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/WeaponController.h"
#include "pools/PrefabManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Checks the bundled content through the components that the game itself runs on. Tests of the
// player call LoadMain, raise hub actions to equip, dress or move the player, let frames pass and
// then inspect the scene; the cover and wall test instantiates level templates in a new scene
// instead. Look turns an outfit into comparable text, and Box with WorldBox turns colliders into
// plain extents. The physics system belongs to the fixture, so it is registered once it is
// constructed and taken out of the engine before it is destroyed.
class PlayerContentTest : public test::GameTest {
protected:
    PlayerContentTest() { game.engine.AddSystem(&physics); }
    ~PlayerContentTest() override { game.engine.RemoveSystem(&physics); }

    // One frame runs after the load, so what components do in their first frame is done before a
    // test looks at them.
    void LoadMain() {
        game.engine.LoadScene("Main");
        game.engine.Frame();
    }
    GameObject& Named(std::string_view path) {
        GameObject* found = game.ActiveScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // Looks the player up anew on every call, so it stays right after LoadMain has replaced the
    // scene; a reference kept across a load would not.
    PlayerController& Player() { return *Named("Player").GetComponent<PlayerController>(); }

    PhysicsSystem physics;
};

TEST_F(PlayerContentTest, MainCarriesThePlayerItsCameraRigAndTheCombatHud) {
    LoadMain();
    GameObject& player = Named("Player");
    ASSERT_NE(player.GetComponent<PlayerController>(), nullptr);
    ASSERT_NE(player.GetComponent<PlayerMovement>(), nullptr);
    ASSERT_NE(player.GetComponent<CapsuleCollider>(), nullptr);
    PlayerController& controller = Player();
    EXPECT_EQ(controller.outfits.size(), 7u) << "one per outfit level";
    for (const auto* ref :
         {&controller.firstPersonCharacter, &controller.thirdPersonCharacter, &controller.targetPoint,
          &controller.cameraParent, &controller.fpRayPoint, &controller.trpRayPoint})
        EXPECT_NE(ref->Get(), nullptr);
    ASSERT_NE(controller.fpAnimController.Get(), nullptr);
    ASSERT_NE(controller.trpAnimController.Get(), nullptr);
    EXPECT_EQ(player.GetComponentInChildren<AnimationController>(true), controller.trpAnimController.Get())
        << "the third-person body's controller comes first: the run plays on it";
    EXPECT_EQ(controller.firstPersonCharacter->GetChild(0), &controller.fpAnimController->transform())
        << "the first-person model is the rig's first child";

    Camera* camera = Camera::Main(game.ActiveScene());
    ASSERT_NE(camera, nullptr);
    CameraMovement* rig = camera->gameObject().GetComponent<CameraMovement>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->thirdPersonParent.Get(), nullptr);
    EXPECT_TRUE(rig->thirdPersonParent->IsChildOf(player.transform())) << "the anchor moves with the player";
    // An offset of zero fails these checks too, so the left and right covers must shift to
    // opposite sides.
    EXPECT_LT(rig->leftCoverXOffset, 0.f);
    EXPECT_GT(rig->rightCoverXOffset, 0.f);

    for (const char* name : {"Crosshair", "Fire Button", "Health Bar", "Magazine Text", "Kill Text",
                             "Reload Button", "Medkit Button"})
        EXPECT_NE(game.ActiveScene().Find(std::string("Canvas/Attack Panel/") + name), nullptr) << name;
}

// Equips the registry's guns one after another without reloading the scene. That is why one gun on
// the right mount and none on the other also prove that the previous gun was removed, whether or
// not it was of the same type.
TEST_F(PlayerContentTest, EveryBundledGunHangsOnTheRightMountOfBothRigs) {
    LoadMain();
    const PrefabManager* registry = AssetDatabase::Load<PrefabManager>("managers/PrefabManager");
    ASSERT_NE(registry, nullptr);
    std::set<std::string> equipped;
    for (const GunPrefabs& type : registry->gunPrefabs) {
        for (const GunModels& model : type.gunModels) {
            const std::string name(EnumName(model.gunModelType));
            ActionManager::SetActiveGun.Raise(type.gunType, model.gunModelType);
            // The raise only asks for the gun; a frame passes before the mounts are inspected, so
            // that the exchange is complete.
            game.engine.Frame();
            PlayerController& player = Player();
            // Every type other than Pistol is expected on the rifle mount.
            const bool pistol = type.gunType == GunType::Pistol;
            for (const AnimationController* rig :
                 {player.fpAnimController.Get(), player.trpAnimController.Get()}) {
                const Transform* mount = pistol ? rig->PistolPoint() : rig->RiflePoint();
                ASSERT_NE(mount, nullptr) << name;
                const std::vector<WeaponController*> guns =
                    mount->gameObject().GetComponentsInChildren<WeaponController>(true);
                ASSERT_EQ(guns.size(), 1u) << name << " on " << rig->Name();
                EXPECT_EQ(guns[0]->transform().Parent(), mount) << name;
                const Transform* other = pistol ? rig->RiflePoint() : rig->PistolPoint();
                EXPECT_TRUE(other->gameObject().GetComponentsInChildren<WeaponController>(true).empty())
                    << name << ": the earlier gun is gone";
            }
            ASSERT_NE(player.WeaponController(), nullptr) << name;
            // A gun that has just been equipped must come with a full magazine.
            EXPECT_EQ(player.WeaponSettings()->bulletCount, player.WeaponSettings()->bulletLimit) << name;
            // Collects the template paths in the form that the folder check below builds, without
            // the file extension.
            equipped.insert(model.gunPrefab.Path());
        }
    }
    // Every gun template of the folder is reachable through the registry.
    for (const std::string& file : Files::ListFiles(AssetDatabase::Root() + "/templates/guns")) {
        if (file.find('/') != std::string::npos) continue;  // the models below
        // Cuts the extension and puts the folder in front, so a file "A.template.json" becomes
        // "templates/guns/A". Files directly in this folder are expected to end in
        // ".template.json".
        const std::string path =
            "templates/guns/" + file.substr(0, file.size() - std::string(".template.json").size());
        EXPECT_TRUE(equipped.count(path)) << path;
    }
}

// What a shape set looks like: primitives, sizes and colours, rounded.
std::string Look(const GameObject& root) {
    // One text per shape, joined into a single string for the whole outfit. Positions are left
    // out, so two outfits that differ only in how the same shapes are arranged give the same look.
    std::vector<std::string> parts;
    for (const ShapeRenderer* s : root.GetComponentsInChildren<ShapeRenderer>(true)) {
        char buffer[160];
        // Two decimals hide tiny differences: sizes of 0.501 and 0.499 both print as 0.50.
        std::snprintf(buffer, sizeof buffer, "%d %.2f %.2f %.2f %.2f %.2f %.2f",
                      static_cast<int>(s->primitive), s->size.x, s->size.y, s->size.z, s->color.r, s->color.g,
                      s->color.b);
        parts.emplace_back(buffer);
    }
    // Sorting makes the result independent of the order of the shapes in the hierarchy.
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (const std::string& p : parts) out += p + ";";
    return out;
}

TEST_F(PlayerContentTest, OneOutfitShowsAtATimeAndEachLooksDifferent) {
    LoadMain();
    PlayerController& player = Player();
    std::set<std::string> looks;
    for (int level = 0; level < 7; ++level) {
        ActionManager::SetActiveOutfit.Raise(level);
        int shown = 0;
        // Counting all the outfits and then checking the chosen one proves both halves: exactly
        // one is shown, and it is the one asked for.
        for (const Ref<GameObject>& outfit : player.outfits) shown += outfit->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << level;
        EXPECT_TRUE(player.outfits[static_cast<size_t>(level)]->ActiveSelf()) << level;
        looks.insert(Look(*player.outfits[static_cast<size_t>(level)]));
    }
    // Equal looks would collapse in the set, so seven entries mean seven different outfits.
    EXPECT_EQ(looks.size(), 7u);
}

// A box collider's world extent (the levels' walls are not rotated).
struct Box {
    Vector3 min, max;
    // The margin widens the box sideways only: with x from 1 to 3 and a margin of 0.25, x = 0.8 is
    // inside. Height is compared with the top alone, so a point above the wall is outside, however
    // close it is, and one below its base still counts.
    bool Contains(const Vector3& p, float margin) const {
        return p.x > min.x - margin && p.x < max.x + margin && p.z > min.z - margin && p.z < max.z + margin &&
               p.y < max.y;
    }
};
// The centre goes through the full transform, while the size is only scaled. A box of width 2
// under scale 3, centred at x = 5, reaches from 2 to 8.
Box WorldBox(const BoxCollider& box) {
    const Vector3 c = box.transform().TransformPoint(box.center);
    const Vector3 half = Vector3::Scale(box.size, box.transform().LossyScale()) * 0.5f;
    return {c - half, c + half};
}

TEST_F(PlayerContentTest, EveryLevelGivesEachCoverItsWallAndRunsPassThem) {
    for (const char* levelName :
         {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7", "Level 8"}) {
        // Starts each level in an empty scene, so nothing of the previous level is left beside it.
        game.NewScene();
        AssetError error;
        const Template* level =
            AssetDatabase::LoadTemplate(std::string("Levels/Prefabs/") + levelName, &error);
        ASSERT_NE(level, nullptr) << error.Message();
        GameObject* root = &Instantiate(*level, nullptr);
        game.engine.Frame();
        const LevelController* controller = root->GetComponent<LevelController>();
        ASSERT_NE(controller, nullptr);

        std::map<std::string, Box> walls;
        bool ground = false;
        for (const BoxCollider* box : root->GetComponentsInChildren<BoxCollider>()) {
            // The top of the ground may be at most 0.01 above zero and must be less than 0.01
            // below it.
            if (box->gameObject().Name() == "Ground")
                ground = WorldBox(*box).max.y <= 0.01f && WorldBox(*box).max.y > -0.01f;
            // Boxes are stored by object name and a later one replaces an earlier one of the same
            // name, so the walls of a level need names of their own.
            walls[box->gameObject().Name()] = WorldBox(*box);
        }
        EXPECT_TRUE(ground) << levelName << ": a ground whose top is at 0";

        // Runs are chained: the first begins at the player's start point, each later one at the
        // cover before it, so the order of coverWalls matters.
        Vector3 from = controller->playerStartPoint->Position();
        for (const Ref<CoverWall>& coverRef : controller->coverWalls) {
            const CoverWall& cover = *coverRef;
            const std::string name = std::string(levelName) + " " + cover.Name();
            const Vector3 at = cover.transform().Position();
            // Walls belong to covers by name alone: a cover "A" needs a collider on an object
            // called "A Wall", and an uncovered one must have none.
            const auto wall = walls.find(cover.Name() + " Wall");
            // Heights above the ground at 0. A short wall must lie between crouched and eye
            // height, so 1.2 passes while 0.8 and 1.7 fail; a side wall must top 1.8.
            const float standing = 1.8f, crouched = 0.9f, eye = 1.62f, lean = PlayerController::kLeanDistance;
            switch (cover.CoverType()) {
                case CoverType::Uncovered:
                    EXPECT_EQ(wall, walls.end()) << name;
                    break;
                case CoverType::ShortWall:
                    ASSERT_NE(wall, walls.end()) << name;
                    EXPECT_GT(wall->second.max.y, crouched) << name << ": hides the crouched player";
                    EXPECT_LT(wall->second.max.y, eye) << name << ": the standing player fires over it";
                    break;
                case CoverType::LeftCover:
                case CoverType::RightCover: {
                    ASSERT_NE(wall, walls.end()) << name;
                    EXPECT_GT(wall->second.max.y, standing) << name << ": taller than the player";
                    const float side = cover.CoverType() == CoverType::RightCover ? 1.f : -1.f;
                    // The eye moves along x, to plus for a right cover and to minus for a left
                    // one. With the cover at x = 0, a wall from -0.5 to 0.5 and a lean of 0.7, a
                    // right cover puts it at 0.7, past the wall's end.
                    const float leanedEye = at.x + side * lean;
                    EXPECT_TRUE(leanedEye > wall->second.max.x || leanedEye < wall->second.min.x)
                        << name << ": leaning out clears the wall";
                    // The cover itself must lie strictly between the wall's ends. Together with
                    // the check above this means that the lean carries the eye from behind the
                    // wall to beyond it.
                    EXPECT_TRUE(wall->second.min.x < at.x && at.x < wall->second.max.x)
                        << name << ": hides the player";
                    break;
                }
            }
            // The run to this cover, sampled along its curve, keeps a runner's radius from every wall.
            std::vector<Vector3> points = {from};
            // The curve is built from the starting point followed by the cover's own points, since
            // testing the points alone would miss places where the smoothing bulges into a wall.
            for (const Vector3& p : cover.GetPath(nullptr)) points.push_back(p);
            PathCurve curve;
            curve.Build(points, PathType::CatmullRom, 10);
            // Steps of 0.05 are fine enough for the margin used below: widened by 0.25 on both
            // sides, even a thin wall is at least 0.5 across, about ten samples when crossed
            // squarely.
            for (float d = 0.f; d <= curve.Length(); d += 0.05f) {
                const Vector3 p = curve.PointAt(d);
                for (const auto& [wallName, box] : walls) {
                    // Tests the walls of all covers, not just this one's, and skips the ground and
                    // any collider without "Wall" in its name.
                    if (wallName == "Ground" || wallName.find("Wall") == std::string::npos) continue;
                    EXPECT_FALSE(box.Contains(p, 0.25f))
                        << name << ": the run passes through " << wallName << " at " << p.x << ", " << p.z;
                }
            }
            from = at;
        }
    }
}

// The crosshair's ray (the camera's forward) meets the player's own body or collider first. Enemies may
// well stand in the view: the levels' first waves are on the street when the player takes cover.
bool ViewRestsOnPlayer(const Camera& camera) {
    const Transform& eye = camera.transform();
    RaycastHit hit;
    // The ray starts one unit in front of the eye, so a collider right at the camera does not
    // count. Hitting nothing means that the view is free.
    if (!Physics::Raycast(eye.Position() + eye.Forward(), eye.Forward(), hit) || !hit.transform) return false;
    // The hit may be on a body part deep in the hierarchy, so the search climbs the parents until
    // it meets the player or runs out.
    for (const Transform* t = hit.transform; t; t = t->Parent())
        if (t->gameObject().Name() == "Player") return true;
    return false;
}

TEST_F(PlayerContentTest, AtEveryCoverTheCameraFramesThePlayerAndLeansOutClearOfTheWall) {
    for (int levelNumber = 1; levelNumber <= 8; ++levelNumber) {
        const std::string levelName = "Level " + std::to_string(levelNumber);
        // The level number is stored before the scene loads, because the scene opens the stored
        // level.
        PrefManager::SetLevel(levelNumber);
        LoadMain();
        ActionManager::StartLevel.Raise();
        // A level that opens in a car holds the fight until the player is out of it.
        if (const CarController* car = game.ActiveScene().FindFirstObjectOfType<CarController>()) {
            // Waits for at most 1200 frames, 20 s at 60 frames a second, so a car that never lets
            // go fails the assertion instead of hanging the test.
            for (int f = 0; f < 60 * 20 && car->HoldingTheFight(); ++f) game.engine.Frame();
            ASSERT_FALSE(car->HoldingTheFight()) << levelName << ": the car sequence ends";
        }
        // The fight starts only after the car sequence; the walls and the movement component are
        // then looked up for this load of the scene.
        GameManager::Instance().GameStart.Raise();
        const LevelController* level = game.ActiveScene().FindFirstObjectOfType<LevelController>();
        ASSERT_NE(level, nullptr) << levelName;
        std::vector<Box> walls;
        for (const BoxCollider* box : level->gameObject().GetComponentsInChildren<BoxCollider>())
            if (box->gameObject().Name().find("Wall") != std::string::npos) walls.push_back(WorldBox(*box));
        PlayerMovement& movement = *Named("Player").GetComponent<PlayerMovement>();
        // Visits the covers in list order. A pass begins by waiting for the run to end and
        // finishes by raising WaveClear, which sends the player on to the next cover.
        for (size_t i = 0; i < level->coverWalls.size(); ++i) {
            // The wait is bounded here too; a player who has not arrived is caught by the check of
            // the active cover.
            for (int f = 0; f < 1200 && movement.Moving(); ++f) game.engine.Frame();
            // Time for the camera to come to rest after the player has stopped.
            game.engine.RunFor(0.6);
            const CoverWall& cover = *level->coverWalls[i];
            const std::string name =
                levelName + " " + cover.Name() + " (" + std::string(EnumName(cover.CoverType())) + ")";
            ASSERT_EQ(movement.ActiveCover(), &cover) << name;
            const Camera* camera = Camera::Main(game.ActiveScene());
            // The player's position is at the feet, so 1.1 above it is taken as the chest.
            const Vector3 chest = Named("Player").transform().Position() + Vector3(0.f, 1.1f, 0.f);
            // x and y are pixels in a portrait picture of 1080 by 1920, and z is the distance in
            // front of the camera; a point behind the camera can still give plausible x and y,
            // hence the separate check of z.
            const Vector3 onScreen = camera->WorldToScreenPoint(chest);
            EXPECT_GT(onScreen.z, 0.5f) << name << ": the player stands in front of the camera";
            EXPECT_TRUE(onScreen.x > 0.f && onScreen.x < 1080.f && onScreen.y > 0.f && onScreen.y < 1920.f)
                << name << ": and in the picture";
            EXPECT_FALSE(ViewRestsOnPlayer(*camera)) << name << ": the view does not rest on the player";

            ActionManager::AimActive.Raise(true);
            // Aiming is a movement, not a jump, so 1.2 s pass before the state and the eye are
            // read.
            game.engine.RunFor(1.2);
            ASSERT_EQ(Player().ActiveState(), PlayerState::FirstPerson) << name;
            const Vector3 eye = camera->transform().Position();
            // A second point 1.5 units along the view catches a wall that the eye itself has
            // cleared but still looks into.
            const Vector3 ahead = eye + camera->transform().Forward() * 1.5f;
            for (const Box& wall : walls) {
                // The eye needs 0.05 to spare, the point ahead none. Contains ignores points above
                // a wall's top, so looking over a short wall passes.
                EXPECT_FALSE(wall.Contains(eye, 0.05f)) << name << ": the eye is clear of every wall";
                EXPECT_FALSE(wall.Contains(ahead, 0.0f)) << name << ": and so is the view ahead";
            }
            EXPECT_FALSE(ViewRestsOnPlayer(*camera)) << name;
            // The first-person arms hold the gun in the picture, below the crosshair.
            ASSERT_NE(Player().WeaponController(), nullptr) << name;
            // The fire point stands for the gun. Screen y grows upwards from the bottom, so below
            // 960, half of 1920, is the lower half, under the crosshair in the middle.
            const Vector3 muzzle =
                camera->WorldToScreenPoint(Player().WeaponController()->FirePoint()->Position());
            EXPECT_GT(muzzle.z, 0.2f) << name << ": the gun is in front of the eye";
            EXPECT_TRUE(muzzle.x > 0.f && muzzle.x < 1080.f && muzzle.y > 0.f && muzzle.y < 960.f)
                << name << ": the gun is in the lower half of the picture at " << muzzle.x << ", "
                << muzzle.y;
            // Aim is released and given time to end before WaveClear, so the next run starts from
            // the third-person view and not out of a lean.
            ActionManager::AimActive.Raise(false);
            game.engine.RunFor(0.6);
            ActionManager::WaveClear.Raise(nullptr);
        }
    }
}

}  // namespace
}  // namespace ks
