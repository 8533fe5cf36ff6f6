#pragma once
// CharacterVisual: the character preview beside the merge grid, wearing the equipped outfit and holding
// the equipped gun.
// Design notes:
// - It shows exactly one of its outfits (one per outfit level, index 0 is Level1) after every call; a
//   level it has no outfit for shows the first one, after a warning.
// - The gun comes from the template registry onto the pistol anchor for pistols and onto the rifle
//   anchor for every other gun type, and is put on the layer "UI" that the preview is drawn on. The
//   anchors hold nothing but the gun, so every gun already on them goes first: the preview holds one gun.
// - At creation it puts itself and everything below on the layer "UI" and finds the character animation
//   component on its object or below. The anchors are that component's pistol and rifle points unless
//   they are authored here; after a gun is shown it plays the idle pose of the gun's kind. Without the
//   component the preview still shows guns and outfits.
// - Outfits and anchors are weak handles; a missing one is skipped.

#include <vector>

#include "core/EnumController.h"
#include "engine/scene/Component.h"
#include "player/AnimationController.h"

namespace ks {

class GameObject;

class CharacterVisual final : public Component {
public:
    // The outfit models on the preview, in level order.
    std::vector<Ref<GameObject>> outfits;
    // Where pistols are held.
    Ref<Transform> pistolAnchor;
    // Where every other gun is held.
    Ref<Transform> rifleAnchor;

    void Awake() override;

    // Shows the gun (active) or none.
    void SetActiveGun(bool active, GunType gunType, GunModelType gunModelType);
    // Shows the outfit of the level (active) or the first one.
    void SetActiveOutfit(bool active, int level);

    // The layer the preview's gun is drawn on.
    static constexpr const char* kPreviewLayer = "UI";
    // Seconds of the cross-fade to the idle pose.
    static constexpr float kIdleTransition = 0.05f;

private:
    Transform* AnchorFor(GunType gunType) const;

    Ref<AnimationController> animationController_;
};

}  // namespace ks
