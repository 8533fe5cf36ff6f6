#pragma once
// CameraMovement: moves the main camera's object whenever the player's state changes.
// Design notes:
// - At creation it subscribes to the hub's SetCamera. Each request re-parents the camera to the state's
//   anchor (keeping its world pose) and glides it to the state's offset in 0.3 s after a start delay
//   (0 s into ThirdPerson, 0.2 s otherwise), stepped with physics, turning it towards the look target on
//   every step. The callback that came with the request runs on arrival.
// - The glide carries this component's id; a newer request kills it first, so a move still under way is
//   dropped and its callback never runs. The rig keeps no reference to the anchor it was given.
// - The look target is held weakly by the glide: once it is gone the camera keeps its turn.
// - The preview rotations are only for authoring (ShowCamVisaul); moves face the target instead.

#include "core/ActionManager.h"
#include "core/EnumController.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ks {

class CoverWall;

class CameraMovement : public Component {
public:
    // Seconds of the glide, and the start delays into ThirdPerson and into the other states.
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kThirdPersonDelay = 0.f;
    static constexpr float kOtherDelay = 0.2f;

    Vector3 thirdPersonOffset;
    Vector3 thirdPersonRotation;
    Vector3 coverOffset;
    Vector3 coverRotation;
    Vector3 firstPersonOffset;
    Vector3 firstPersonRotation;
    // The x of the cover offset at each kind of cover (ShortWall and Uncovered share the middle one).
    float leftCoverXOffset = 0.f;
    float rightCoverXOffset = 0.f;
    float middleCoverXOffset = 0.f;
    // The anchor in the player's rig for every state but FirstPerson.
    Ref<Transform> thirdPersonParent;

    // Where a request sends the camera: local offset under the anchor, and the start delay.
    struct Placement {
        Vector3 offset;
        bool firstPersonAnchor = false;
        float delay = kOtherDelay;
    };
    // The placement of a state at a cover (none: coverOffset as authored).
    Placement PlacementFor(PlayerState playerState, const CoverWall* activeCover) const;

    void Awake() override;

    // Handler of SetCamera: see the notes above.
    void OnSetCamera(PlayerState playerState, Transform* parent, const CameraArrived& callback,
                     Transform* lookTarget, CoverWall* activeCover);

    // Authoring preview: the state's offset and preview rotation, at once (zero for other values).
    void ShowCamVisaul(PlayerState playerState);
};

}  // namespace ks
