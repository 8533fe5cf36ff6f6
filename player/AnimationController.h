#pragma once
// AnimationController: the one animation component of every character (the player's two rigs, every
// enemy model, the merge screen's preview). It turns a gameplay action and a weapon kind into an
// animator state, runs the reload on the "Reloading" layer, holds the weapon mounts and passes the strike
// events of enemy clips on to the enemy above it.
// Design notes:
// - At creation it finds the Animator on its own object (held weakly), puts layer 1 at weight 0, shows
//   the armour parent exactly when the enemy above has armour, registers its clip-event operations
//   ("ReloadingComplate", "OnAttacked", "BackTheAttack") and subscribes to the hub's AimActive.
// - Every cross-fade starts its state from the beginning (offset 0), even one that is already playing,
//   and lets the animator find the layer that holds the state.
// - A reload is completed by the reload clip's event at its end, or at once when aiming is switched on.
//   The layer weight then fades to the event's target over 0.2 s (a tween with this controller's id); a
//   new reload or completion first kills a fade still running, so an old fade never hides a new reload.
// - Without an Animator it warns once at creation and every animation request does nothing.

#include <functional>

#include "core/EnumController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ks {

class AnimationController : public Component {
public:
    // The name of the reload layer; its index is 1.
    static constexpr const char* kReloadLayer = "Reloading";
    static constexpr int kReloadLayerIndex = 1;
    // Seconds the reload layer takes to fade to its target.
    static constexpr float kReloadFadeSeconds = 0.2f;

    Ref<Animator> animator;
    // Parent of an enemy model's armour pieces, or none.
    Ref<Transform> armorsParent;
    // Weapon mounts: hand weapons, pistols, long guns.
    Ref<Transform> knifePoint;
    Ref<Transform> pistolPoint;
    Ref<Transform> rifflePoint;

    Transform* PistolPoint() const { return pistolPoint.Get(); }
    Transform* RiflePoint() const { return rifflePoint.Get(); }
    Transform* KnifePoint() const { return knifePoint.Get(); }
    bool Reloading() const { return reloading; }

    void Awake() override;

    // Cross-fades to the state of the action for the gun type and returns it (see AnimationChoice.h).
    AnimationType SetAnimation(MainAnimations animationType, GunType gunType, float transitionTime);
    // Cross-fades straight to the state over 0.05 of its length (the car's Driving and CarOut).
    void SetAnimation(AnimationType animationType);

    // Starts a reload on the reload layer; callback runs when it completes. A reload already running is
    // restarted from its beginning with the new callback.
    void Reload(GunType gunType, std::function<void()> callback);
    // Completes the running reload (its callback, once) and fades the reload layer to `target`.
    void ReloadingComplate(float target);
    // Handler of AimActive: switching aiming on completes a running reload at once.
    void OnAimActive(bool aimActive);

    // Clip events of enemy models: the strike landed; a hit reaction has ended.
    void OnAttacked();
    void BackTheAttack();

    // Authoring: finds the mounts below this object by their names.
    void GetPoints();

private:
    void CrossFade(AnimationType state, float transition) const;

    std::function<void()> reloadAction;
    bool reloading = false;
};

}  // namespace ks
