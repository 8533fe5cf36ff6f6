/*
 * Reaches the transform, scene and name through the owning GameObject, and hands enabling and
 * routines to the scene. Nearly all of it dereferences gameObject_, which is set on attaching, so
 * it cannot be used in a component's constructor.
 */
#include "engine/scene/Component.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}
const std::string& Component::Name() const {
    return gameObject_->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& go = *gameObject_;
    // The flag is already stored; on a dormant, inactive or dying object that is the whole change,
    // and the scene is not told.
    if (go.IsDormant() || !go.ActiveInHierarchy() || destroyPending_) return;
    if (enabled)
        go.scene().EnableComponent(*this);
    else
        go.scene().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts, not enabled_: a disabled component on an active object
    // can still start routines.
    if (!gameObject_->ActiveInHierarchy()) {
        // Matches what a user expects of an inactive object: nothing of it runs.
        Log::Warning("Routine not started: object '" + gameObject_->Name() + "' is inactive");
        return {};
    }
    return scene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    scene().Routines().StopAllOf(*this);
}

RoutineHandle Component::Invoke(std::function<void()> fn, float delay) {
    if (!gameObject_->ActiveInHierarchy()) {
        Log::Warning("Delayed call not started: object '" + gameObject_->Name() + "' is inactive");
        return {};
    }
    return scene().Routines().Invoke(*this, std::move(fn), delay);
}

}  // namespace ks
