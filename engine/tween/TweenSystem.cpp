/*
 * Each engine hook picks the UpdateType it passes to the scene's manager, so a tween advances on
 * one clock and not both.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/tween/TweenManager.h"

namespace ks {

void TweenSystem::OnPhysicsTweens(Scene& scene, float step) {
    if (TweenManager* manager = scene.FindService<TweenManager>()) manager->Step(UpdateType::Physics, step);
}

void TweenSystem::OnFrameTweens(Scene& scene, float dt) {
    if (TweenManager* manager = scene.FindService<TweenManager>()) manager->Step(UpdateType::Frame, dt);
}

}  // namespace ks
