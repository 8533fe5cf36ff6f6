/*
 * Turns gameplay requests into animator cross-fades and relays clip events back to gameplay.
 * Ordinary actions go through the state table, while a reload also raises its own layer and keeps
 * a callback until a clip event or aiming completes it. The callback, the reloading flag and the
 * fade tween change together, so starting and completing a reload both kill the old fade first.
 * Strike events look up the enemy and weapon at the moment they fire.
 */
#include "player/AnimationController.h"

#include <utility>

#include "core/ActionManager.h"
#include "core/SceneObjectExtension.h"
#include "enemies/EnemyBase.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "player/AnimationChoice.h"
#include "player/AnimationStatesStrings.h"
#include "player/WeaponController.h"

namespace ks {
namespace {

constexpr float kCarTransition = 0.05f;
constexpr float kReloadTransition = 0.075f;

}  // namespace

void AnimationController::Awake() {
    animator.Reset(GetComponent<Animator>());
    if (Animator* player = animator.Get()) {
        player->SetLayerWeight(kReloadLayerIndex, 0.f);
        player->RegisterEvent("ReloadingComplate", *this, &AnimationController::ReloadingComplate);
        player->RegisterEvent("OnAttacked", *this, &AnimationController::OnAttacked);
        player->RegisterEvent("BackTheAttack", *this, &AnimationController::BackTheAttack);
    } else {
        Log::Warning("AnimationController on \"" + transform().Path() +
                     "\" has no Animator on its object; it plays nothing");
    }
    // With no enemy above, the armour object keeps the active state it already had.
    if (Transform* armours = armorsParent.Get())
        if (const EnemyBase* enemy = GetComponentInParent<EnemyBase>())
            armours->gameObject().SetActive(enemy->ArmorActive());
    ActionManager::AimActive.Add(*this, &AnimationController::OnAimActive);
}

AnimationType AnimationController::SetAnimation(MainAnimations animationType, GunType gunType,
                                                float transitionTime) {
    const AnimationChoice choice = ChooseAnimation(animationType, gunType, transitionTime);
    CrossFade(choice.state, choice.transitionTime);
    return choice.state;
}

void AnimationController::SetAnimation(AnimationType animationType) {
    CrossFade(animationType, kCarTransition);
}

void AnimationController::Reload(GunType gunType, std::function<void()> callback) {
    // The callback of a reload still running is replaced here and never called. Callback and flag
    // are set ahead of the Animator check, so even without an Animator switching aiming on still
    // runs the callback.
    reloadAction = std::move(callback);
    reloading = true;
    // A fade-out of an earlier reload would otherwise take the new one's layer back to 0.
    Tween::Kill(*this);
    Animator* player = animator.Get();
    if (!player) return;
    player->SetLayerWeight(kReloadLayer, 1.f);
    CrossFade(gunType == GunType::Pistol ? AnimationType::PistolReloading : AnimationType::RifleReloading,
              kReloadTransition);
}

void AnimationController::ReloadingComplate(float target) {
    // Emptying the member and clearing the flag before the call makes the callback run once and
    // lets it start a new reload. The explicit null is needed because a moved-from std::function
    // has an unspecified value. If no reload is pending, only the fade happens.
    std::function<void()> action = std::move(reloadAction);
    reloadAction = nullptr;
    reloading = false;

    Tween::Kill(*this);
    if (animator) {
        // The tween's functions hold the weak reference and look it up on each use, since the
        // Animator may disappear during the fade. From weight 1 to target 0, the linear fade
        // stands at 0.5 after 0.1 s.
        const Ref<Animator> weightOf = animator;
        Tween::To(
            [weightOf] {
                const Animator* player = weightOf.Get();
                return player ? player->GetLayerWeight(kReloadLayerIndex) : 0.f;
            },
            [weightOf](float weight) {
                if (Animator* player = weightOf.Get()) player->SetLayerWeight(kReloadLayerIndex, weight);
            },
            target, kReloadFadeSeconds)
            .SetEase(Ease::Linear)
            .SetId(*this)
            .SetLink(*this);
    }
    // Last, so that a callback which starts the next reload is not undone by this completion.
    if (action) action();
}

void AnimationController::OnAimActive(bool aimActive) {
    // Without the flag test, aiming would start a pointless fade when no reload is running.
    if (aimActive && reloading) ReloadingComplate(0.f);
}

void AnimationController::OnAttacked() {
    EnemyBase* enemy = GetComponentInParent<EnemyBase>();
    if (!enemy) return;
    // A strike without a weapon has nothing to deal damage with.
    const WeaponController* weapon = GetComponentInChildren<WeaponController>();
    if (!weapon) return;
    enemy->OnAttacked(weapon->weaponSettings.damage);
}

void AnimationController::BackTheAttack() {
    if (EnemyBase* enemy = GetComponentInParent<EnemyBase>()) enemy->BackToAttackFromHitReaction();
}

void AnimationController::GetPoints() {
    // Each call overwrites all three mounts with the lookup results, so mounts assigned by hand
    // are not kept.
    knifePoint.Reset(SceneObjectExtension::FindDeepChild(transform(), "KnifeParent(Clone)"));
    rifflePoint.Reset(SceneObjectExtension::FindDeepChild(transform(), "RiffleParent(Clone)"));
    pistolPoint.Reset(SceneObjectExtension::FindDeepChild(transform(), "PistolParent(Clone)"));
}

void AnimationController::CrossFade(AnimationType state, float transition) const {
    // Both SetAnimation overloads and Reload end here, so this check covers a missing Animator for
    // them.
    if (Animator* player = animator.Get())
        player->CrossFade(AnimationStatesStrings::Hash(state), transition, -1, 0.f);
}

}  // namespace ks
