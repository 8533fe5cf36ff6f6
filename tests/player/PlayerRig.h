#pragma once
// PlayerRig: a small player scene for the player's tests, on GameFixture: the main camera with its rig,
// the player (controller, movement, capsule, third-person body, first-person rig, look pivot with two
// ray points, target point, camera anchor, three outfits) and a row of cover walls, each `spacing`
// metres further along z. Bodies play the bundled humanoid controller; guns come from the bundled
// template registry. Pool queries are answered by a probe that records each shot's time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/EnumController.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Time.h"
#include "levels/CoverWall.h"
#include "player/AnimationController.h"
#include "player/CameraMovement.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/WeaponController.h"
#include "tests/support/GameFixture.h"

namespace ks::test {

constexpr double kFrame = 1.0 / 60.0;

inline std::string Vec(const Vector3& v) {
    std::string out = "[";
    out += std::to_string(v.x);
    out += ", ";
    out += std::to_string(v.y);
    out += ", ";
    out += std::to_string(v.z);
    out += "]";
    return out;
}

struct CoverSpec {
    CoverType type = CoverType::RightCover;
    Vector3 position{0.f, 0.f, 1.f};
    float yaw = 0.f;
};

inline std::string CoversJson(const std::vector<CoverSpec>& covers) {
    std::string out = R"({"name": "Covers", "children": [)";
    for (size_t i = 0; i < covers.size(); ++i) {
        const std::string name = "Cover " + std::to_string(i + 1);
        if (i) out += ", ";
        out += R"({"name": ")" + name + R"(", "position": )" + Vec(covers[i].position) +
               R"(, "rotation": [0, )" + std::to_string(covers[i].yaw) +
               R"(, 0], "components": [{"type": "CoverWall",
                 "coverType": ")" +
               std::string(EnumName(covers[i].type)) + R"(", "pathPoints": [{"ref": "Covers/)" + name +
               R"(/Point"}]}], "children": [{"name": "Point"}]})";
    }
    return out + "]}";
}

inline std::string AnimatedRig(const std::string& path) {
    return R"({"type": "Animator", "controller": {"asset": "animations/Humanoid"}},
              {"type": "AnimationController", "pistolPoint": {"ref": ")" +
           path + R"(/Pistol Point"}, "rifflePoint": {"ref": ")" + path + R"(/Rifle Point"}})";
}

inline std::string PlayerSceneJson(const std::vector<CoverSpec>& covers, const std::string& extra = "") {
    return R"([
        {"name": "Managers", "components": [{"type": "ZelmManagers", "prefabManger": {"asset": "managers/PrefabManager"}}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -3], "components": [{"type": "Camera"},
            {"type": "CameraMovement", "thirdPersonOffset": [0.5, 1.8, -2.5], "coverOffset": [0, 1.6, -2],
             "firstPersonOffset": [0, 0.05, 0], "leftCoverXOffset": -0.9, "rightCoverXOffset": 0.9,
             "middleCoverXOffset": 0.1, "thirdPersonParent": {"ref": "Player/Camera Anchor"}}]},
        {"name": "Player", "components": [
            {"type": "PlayerController", "sensitivity": 10,
             "outfits": [{"ref": "Player/Body/Outfit 0"}, {"ref": "Player/Body/Outfit 1"}, {"ref": "Player/Body/Outfit 2"}],
             "firstPersonCharacter": {"ref": "Player/FP Rig"}, "thirdPersonCharacter": {"ref": "Player/Body"},
             "targetPoint": {"ref": "Player/Target Point"}, "cameraParent": {"ref": "Player/Camera Parent"},
             "fpRayPoint": {"ref": "Player/Camera Parent/FP Ray Point"},
             "trpRayPoint": {"ref": "Player/Camera Parent/TRP Ray Point"},
             "fpAnimController": {"ref": "Player/FP Rig/FP Model"}, "trpAnimController": {"ref": "Player/Body"}},
            {"type": "PlayerMovement", "thirdPersonCharacter": {"ref": "Player/Body"}},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}],
         "children": [
            {"name": "Body", "components": [)" +
           AnimatedRig("Player/Body") + R"(], "children": [{"name": "Pistol Point"}, {"name": "Rifle Point"},
                {"name": "Outfit 0"}, {"name": "Outfit 1", "active": false}, {"name": "Outfit 2", "active": false}]},
            {"name": "FP Rig", "position": [0, 1.6, 0], "children": [{"name": "FP Model", "components": [)" +
           AnimatedRig("Player/FP Rig/FP Model") + R"(],
                "children": [{"name": "Pistol Point"}, {"name": "Rifle Point"}]}]},
            {"name": "Camera Parent", "position": [0, 1.5, 0], "children": [
                {"name": "FP Ray Point", "position": [0, 0.1, 0]}, {"name": "TRP Ray Point", "position": [0.3, 0.2, 0]}]},
            {"name": "Target Point"},
            {"name": "Camera Anchor"}]},
        )" +
           CoversJson(covers) + extra + "]";
}

class PlayerRigTest : public GameTest {
protected:
    PlayerRigTest() {
        game.engine.AddSystem(&physics);
        game.engine.AddSystem(&input);
    }
    ~PlayerRigTest() override {
        Input::Reset();
        game.engine.RemoveSystem(&input);
        game.engine.RemoveSystem(&physics);
    }

    // Builds the scene, lets every component start and hands the covers to the player.
    void Build(const std::vector<CoverSpec>& covers, const std::string& extra = "") {
        Input::Reset();
        // As at a scene reload: nothing of the last scene's test listeners stays.
        ActionManager::ClearActionManagerData();
        game.BuildScene(PlayerSceneJson(covers, extra));
        shots.clear();
        ActionManager::GetItemFromPool.Add([this](PoolType, Vector3, Transform*) -> GameObject* {
            shots.push_back(Time::GameTime());
            return nullptr;
        });
        game.engine.Frame();
        std::vector<Ref<CoverWall>> walls;
        for (size_t i = 0; i < covers.size(); ++i)
            walls.emplace_back(Named("Covers/Cover " + std::to_string(i + 1)).GetComponent<CoverWall>());
        ActionManager::UpdatePlayerPath.Raise(nullptr, walls);
    }

    // Runs to the next cover and lets the camera settle there.
    void RunToCover() {
        Movement().MoveTheTarget();
        for (int i = 0; i < 600 && Movement().Moving(); ++i) game.engine.Frame();
        ASSERT_FALSE(Movement().Moving());
        game.engine.RunFor(0.6);
    }

    // Builds a one-cover scene, takes the cover and arms the player.
    void InCover(CoverType type, GunType gun = GunType::Pistol, GunModelType model = GunModelType::Pistol1) {
        Build({{type}});
        ActionManager::SetActiveGun.Raise(gun, model);
        RunToCover();
    }

    // Aims (as the fire button does) and waits until aiming is live.
    void AimLive() {
        ActionManager::AimActive.Raise(true);
        game.engine.RunFor(1.1);
        ASSERT_TRUE(Player().AimActiveNow());
    }

    // Pointer steps: each is one frame.
    void Press(Vector2 at = {540, 960}) {
        Input::SetPointer(at, true);
        game.engine.Frame();
    }
    void Hold(Vector2 at) {
        Input::SetPointer(at, true);
        game.engine.Frame();
    }
    void Release(Vector2 at = {540, 960}) {
        Input::SetPointer(at, false);
        game.engine.Frame();
    }

    GameObject& Named(std::string_view path) {
        GameObject* found = game.ActiveScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    PlayerController& Player() { return *Named("Player").GetComponent<PlayerController>(); }
    PlayerMovement& Movement() { return *Named("Player").GetComponent<PlayerMovement>(); }
    CapsuleCollider& Capsule() { return *Named("Player").GetComponent<CapsuleCollider>(); }
    Transform& Pivot() { return Named("Player/Camera Parent").transform(); }
    Transform& Camera() { return Named("Main Camera").transform(); }
    bool Plays(std::string_view path, std::string_view state) {
        return Named(path).GetComponent<Animator>()->CurrentStateHash(0) == Animator::StringToHash(state);
    }
    // True when a line of this level contains the text.
    bool Logged(LogLevel level, std::string_view text) const {
        for (const LogCapture::Line& line : game.log.Lines())
            if (line.level == level && line.text.find(text) != std::string::npos) return true;
        return false;
    }
    int Magazine() { return Player().WeaponSettings()->bulletCount; }

    PhysicsSystem physics;
    InputSystem input;
    std::vector<double> shots;
};

}  // namespace ks::test
