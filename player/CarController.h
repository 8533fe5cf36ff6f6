#pragma once
// CarController: the drive that opens a level in a car, on the car object of such a level.
// Design notes:
// - StartLevel arms it; 0.1 s later it seats the player under the car with the guns hidden, switches the
//   view to the car's own camera at its driving pose, and drives the car along its TargetPointPath
//   (Catmull-Rom at 15 m/s, looking 10% of the path ahead). At the end the guns come back, the car camera
//   takes its step-out pose, the player slides to x = -1.875 in the car's space over 0.75 s, is set free
//   where it stands and idles, and the car camera blends into the main camera's view in 0.2 s, after which
//   the main camera is on and the car camera's object is off.
// - The fight waits for the car: from StartLevel until the blend is done the scene object named
//   "Start Button" is inactive, so nobody can start the fight (GameStart, the run to the first cover)
//   while the player still sits in the car or is stepping out. It is shown again when the main camera
//   takes over. Without such an object nothing is held.
// - The car camera is authored disabled (it would otherwise draw over the level before the start) and
//   is enabled when the drive begins.
// - Every phase writes an information line to the log ("Car Driving", "Car Out", "Car Camera Blend",
//   "Car Done"), so a trace shows the drive, the step-out and the blend.
// - Everything else is held weakly and checked at use: without a camera below the car, or without a
//   player, the sequence does what it can and still ends by showing the start button again.

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks {

class PlayerController;
class TargetPointPath;

class CarController : public Component {
public:
    // Seconds from StartLevel to the drive.
    static constexpr float kStartDelay = 0.1f;
    // Metres per second of the drive, its look-ahead fraction and the curve's pieces per segment.
    static constexpr float kDriveSpeed = 15.f;
    static constexpr float kLookAhead = 0.1f;
    static constexpr int kSubdivisions = 10;
    // The step-out: the player's local x in the car's space, and how long it takes.
    static constexpr float kOutX = -1.875f;
    static constexpr float kOutSeconds = 0.75f;
    // Seconds of the car camera's blend into the main camera's view.
    static constexpr float kBlendSeconds = 0.2f;
    // The transition of the idle pose after the step-out.
    static constexpr float kIdleTransition = 0.15f;
    // The object held inactive until the player is out of the car.
    static constexpr const char* kStartButtonName = "Start Button";

    // Authored.
    Ref<Transform> outCameraPose;
    Ref<Transform> drivingCameraPose;
    Ref<Transform> playerPoint;
    Ref<TargetPointPath> targetPointPath;

    void Awake() override;

    // StartLevel: hold the fight and start the sequence 0.1 s later.
    void OnStartLevel();
    // Seats the player, hides the guns, switches to the car camera and drives.
    void Initialize();
    // Drives along the path; OutCar on arrival.
    void MoveTheTarget();
    // The step-out, then the camera blend.
    void OutCar();

    // True from StartLevel until the main camera has taken over again.
    bool HoldingTheFight() const { return holding; }

private:
    void SteppedOut();
    void Done();
    void HoldStartButton(bool hold);

    Ref<PlayerController> player;
    Ref<Camera> mainCamera;
    Ref<Transform> cameraTransform;
    Ref<GameObject> startButton;
    bool started = false;
    bool holding = false;
};

}  // namespace ks
