/*
 * Turns each SetCamera request into one local-space tween of the camera below an anchor.
 * OnSetCamera drops the running glide, takes offset, anchor and delay from PlacementFor,
 * re-parents and starts the new glide, whose completion tells the requester to go on.
 * ShowCamVisaul stands apart: it writes a pose directly, without anchor, delay or tween.
 */
#include "player/CameraMovement.h"

#include "engine/tween/Tween.h"
#include "levels/CoverWall.h"

namespace ks {

CameraMovement::Placement CameraMovement::PlacementFor(PlayerState playerState,
                                                       const CoverWall* activeCover) const {
    switch (playerState) {
        case PlayerState::ThirdPerson:
            return {thirdPersonOffset, false, kThirdPersonDelay};
        case PlayerState::Cover: {
            // Only x depends on the cover. With coverOffset (0.5, 1.5, -2) and rightCoverXOffset
            // 0.8, a RightCover gives (0.8, 1.5, -2).
            Vector3 offset = coverOffset;
            if (activeCover) {
                switch (activeCover->CoverType()) {
                    case CoverType::RightCover:
                        offset.x = rightCoverXOffset;
                        break;
                    case CoverType::LeftCover:
                        offset.x = leftCoverXOffset;
                        break;
                    case CoverType::ShortWall:
                    case CoverType::Uncovered:
                        offset.x = middleCoverXOffset;
                        break;
                }
            }
            return {offset, false, kOtherDelay};
        }
        case PlayerState::FirstPerson:
            return {firstPersonOffset, true, kOtherDelay};
    }
    return {Vector3::Zero(), false, kOtherDelay};
}

void CameraMovement::Awake() {
    ActionManager::SetCamera.Add(*this, &CameraMovement::OnSetCamera);
}

void CameraMovement::OnSetCamera(PlayerState playerState, Transform* parent, const CameraArrived& callback,
                                 Transform* lookTarget, CoverWall* activeCover) {
    // Must come before the re-parenting: the old glide aims at an offset in the old anchor's space
    // and would pull the camera to a wrong place under the new one.
    Tween::Kill(*this);
    const Placement placement = PlacementFor(playerState, activeCover);
    // The parent in the request counts for FirstPerson only; the other states go below
    // thirdPersonParent whatever was passed.
    transform().SetParent(placement.firstPersonAnchor ? parent : thirdPersonParent.Get(), true);

    const Ref<Transform> self(&transform());
    const Ref<Transform> target(lookTarget);
    Tween::LocalMove(transform(), placement.offset, kMoveSeconds)
        .SetDelay(placement.delay)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Physics)
        .SetId(*this)
        .OnUpdate([self, target] {
            // Both are looked up on every step because either may be destroyed during the glide.
            Transform* camera = self.Get();
            Transform* look = target.Get();
            if (camera && look) camera->LookAt(look->Position());
        })
        // A copy, not the const reference: a const std::function member would make the closure
        // copy-only, and a copy-only closure goes to the heap.
        .OnComplete([callback = CameraArrived(callback)] {
            if (callback) callback();
        });
}

// Cover shows coverOffset as authored, without the x that PlacementFor puts in for a given cover.
void CameraMovement::ShowCamVisaul(PlayerState playerState) {
    Vector3 offset, rotation;
    switch (playerState) {
        case PlayerState::ThirdPerson:
            offset = thirdPersonOffset;
            rotation = thirdPersonRotation;
            break;
        case PlayerState::Cover:
            offset = coverOffset;
            rotation = coverRotation;
            break;
        case PlayerState::FirstPerson:
            offset = firstPersonOffset;
            rotation = firstPersonRotation;
            break;
    }
    transform().SetLocalPosition(offset);
    transform().SetLocalEulerAngles(rotation);
}

}  // namespace ks
