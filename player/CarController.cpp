/*
 * Runs the opening drive as a chain in which each step starts the next through a delay or a
 * tween's completion: OnStartLevel, Initialize, MoveTheTarget, OutCar, SteppedOut, Done.
 * Initialize gathers the player and both cameras, and the later steps look them up again through
 * weak handles. A missing piece shortens the chain instead of breaking it: no path goes straight
 * to OutCar, no player skips the slide, no camera skips the blend.
 */
#include "player/CarController.h"

#include <vector>

#include "core/ActionManager.h"
#include "core/Run.h"
#include "core/SceneObjectExtension.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "levels/TargetPointPath.h"
#include "player/AnimationController.h"
#include "player/PlayerController.h"

namespace ks {
namespace {

// Accepts null, so callers can pass the weak player handle's result unchecked.
AnimationController* PlayerAnimation(PlayerController* player) {
    return player ? player->GetComponentInChildren<AnimationController>() : nullptr;
}

}  // namespace

void CarController::Awake() {
    ActionManager::StartLevel.Add(*this, &CarController::OnStartLevel);
}

void CarController::OnStartLevel() {
    if (started) return;  // the sequence runs once per level
    started = true;
    HoldStartButton(true);
    const Ref<CarController> self(this);
    Run::After(kStartDelay, [self] {
        if (CarController* car = self.Get()) car->Initialize();
    });
}

void CarController::Initialize() {
    // Stored now because SteppedOut and Done need this same camera after it has been switched off
    // below.
    mainCamera.Reset(Camera::Main(gameObject().scene()));
    Camera* carCamera = GetComponentInChildren<Camera>(true);
    cameraTransform.Reset(carCamera ? &carCamera->transform() : nullptr);

    ActionManager::SetWeaponsActive.Raise(false);

    if (Transform* camera = cameraTransform.Get()) {
        SceneObjectExtension::SetParentAndResetTransform(*camera, drivingCameraPose.Get());
        camera->gameObject().SetActive(true);
        carCamera->SetEnabled(true);
    }
    if (Camera* main = mainCamera.Get()) main->SetEnabled(false);

    Transform* playerTransform = ActionManager::GetPlayerTransform.Call();
    player.Reset(playerTransform ? playerTransform->GetComponent<PlayerController>() : nullptr);
    if (PlayerController* seated = player.Get()) {
        // Being a child of the car is what carries the player along the drive, and it makes the
        // local x slide in OutCar relative to the car. Without a playerPoint the player keeps its
        // place relative to the car.
        seated->transform().SetParent(&transform(), true);
        if (const Transform* seat = playerPoint.Get()) seated->transform().SetPosition(seat->Position());
    }
    if (AnimationController* animation = PlayerAnimation(player.Get()))
        animation->SetAnimation(AnimationType::Driving);

    MoveTheTarget();
}

void CarController::MoveTheTarget() {
    const TargetPointPath* road = targetPointPath.Get();
    const std::vector<Vector3> path = road ? road->GetPath(&transform()) : std::vector<Vector3>{};
    // Covers both a missing road and one without points, and keeps path.front() below valid.
    if (path.empty()) {
        OutCar();
        return;
    }
    transform().SetPosition(path.front());
    Log::Info("Car Driving");
    const Ref<CarController> self(this);
    // SetSpeedBased makes kDriveSpeed a speed and not a duration: a 150 m curve takes 150 / 15 =
    // 10 s.
    Tween::Path(transform(), path, kDriveSpeed, PathType::CatmullRom, kSubdivisions)
        .SetSpeedBased()
        .SetLookAhead(kLookAhead)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (CarController* car = self.Get()) car->OutCar();
        });
}

void CarController::OutCar() {
    Log::Info("Car Out");
    ActionManager::SetWeaponsActive.Raise(true);
    if (AnimationController* animation = PlayerAnimation(player.Get()))
        animation->SetAnimation(AnimationType::CarOut);
    if (Transform* camera = cameraTransform.Get())
        SceneObjectExtension::SetParentAndResetTransform(*camera, outCameraPose.Get());

    PlayerController* seated = player.Get();
    if (!seated) {
        SteppedOut();
        return;
    }
    const Ref<CarController> self(this);
    // The player must still be a child of the car here; SteppedOut detaches it only after the
    // slide.
    Tween::LocalMoveX(seated->transform(), kOutX, kOutSeconds).SetEase(Ease::Linear).OnComplete([self] {
        if (CarController* car = self.Get()) car->SteppedOut();
    });
}

void CarController::SteppedOut() {
    Log::Info("Car Camera Blend");
    Transform* camera = cameraTransform.Get();
    const Camera* main = mainCamera.Get();
    const Ref<CarController> self(this);
    if (camera && main) {
        // Move and turn last equally long, so only the turn carries the completion and Done runs
        // once. The main camera's pose is read here, at the start; the blend does not follow it if
        // it moves.
        Tween::Move(*camera, main->transform().Position(), kBlendSeconds).SetEase(Ease::Linear);
        Tween::Rotate(*camera, main->transform().EulerAngles(), kBlendSeconds, RotateMode::Shortest)
            .SetEase(Ease::Linear)
            .OnComplete([self] {
                if (CarController* car = self.Get()) car->Done();
            });
    } else {
        // Nothing to blend: hand the view back at once.
        Run::After(0.f, [self] {
            if (CarController* car = self.Get()) car->Done();
        });
    }

    // Done as the blend starts, not when it ends, so the player already stands idle while the view
    // travels.
    if (PlayerController* out = player.Get()) {
        out->transform().SetParent(nullptr, true);
        if (AnimationController* animation = PlayerAnimation(out))
            animation->SetAnimation(MainAnimations::Idle, out->GunType(), kIdleTransition);
    }
}

void CarController::Done() {
    // On before the car camera's object goes off, so that one of the two is still drawing in
    // between.
    if (Camera* main = mainCamera.Get()) main->SetEnabled(true);
    if (Transform* camera = cameraTransform.Get()) camera->gameObject().SetActive(false);
    HoldStartButton(false);
    Log::Info("Car Done");
}

void CarController::HoldStartButton(bool hold) {
    if (hold) {
        GameObject* button = gameObject().scene().Find(kStartButtonName);
        // Remembered only if it was active: a button that was already hidden before the drive
        // stays hidden when the hold ends.
        startButton.Reset(button && button->ActiveSelf() ? button : nullptr);
        if (button) button->SetActive(false);
    } else if (GameObject* button = startButton.Get()) {
        button->SetActive(true);
    }
    // Follows the request even when no button was found, so HoldingTheFight still tells the phase
    // of the sequence.
    holding = hold;
}

}  // namespace ks
