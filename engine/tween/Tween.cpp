/*
 * Free functions that let game code start and control tweens without holding a manager. Creation
 * with a transform or alpha target goes through ManagerOf, which makes the manager of the target's
 * scene on demand. To, Float and Sequence have no target, so they use the active scene through
 * RequireActive and give back an empty handle when there is none. Control by id goes through
 * ExistingActiveManager instead, so asking about tweens has no side effect on a scene that never
 * had any. Both routes try one cached reference to the manager used last, which ManagerOf alone
 * replaces.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/AlphaTarget.h"
#include "engine/scene/Transform.h"

namespace ks::Tween {
namespace {

// The manager used last; saves the scene's service lookup for runs of tweens in one scene.
Ref<TweenManager>& CachedManager() {
    // The Ref does not keep the manager alive and reads as null once it is gone, so the cache may
    // outlast a scene. Users must check for null and also that the manager belongs to the scene
    // they want.
    static Ref<TweenManager> cached;
    return cached;
}

// The active scene's manager if it already exists: control by id never makes one.
TweenManager* ExistingActiveManager() {
    Engine* engine = Engine::CurrentOrNull();
    Scene* scene = engine ? engine->ActiveScene() : nullptr;
    if (!scene) return nullptr;
    TweenManager* cached = CachedManager().Get();
    // The cached manager may belong to another scene, for example when the last tween moved a
    // transform outside the active one, so the scenes are compared before it is used.
    if (cached && &cached->GetScene() == scene) return cached;
    return scene->FindService<TweenManager>();
}

// Turns a missing engine or scene into a log entry and null, so that the creators below can return
// an empty handle on which chained settings do nothing.
TweenManager* RequireActive(const char* what) {
    TweenManager* manager = ActiveManager();
    if (!manager) Log::Error(std::string("Tween: ") + what + " needs a running engine with an active scene");
    return manager;
}

}  // namespace

// A hit needs one comparison. A miss fetches or makes the scene's service and points the cache at
// it, so alternating between two scenes misses every time but still gets the right manager.
TweenManager& ManagerOf(Scene& scene) {
    TweenManager* cached = CachedManager().Get();
    if (cached && &cached->GetScene() == &scene) return *cached;
    TweenManager& manager = scene.Service<TweenManager>();
    CachedManager().Reset(&manager);
    return manager;
}

TweenManager* ActiveManager() {
    Engine* engine = Engine::CurrentOrNull();
    Scene* scene = engine ? engine->ActiveScene() : nullptr;
    return scene ? &ManagerOf(*scene) : nullptr;
}

TweenHandle Move(Transform& t, const Vector3& target, float duration) {
    return ManagerOf(t.scene()).Move(t, target, duration);
}
// The axis index picks the component: 0 is x, 1 is y and 2 is z, here and in the local move and
// scale functions below.
TweenHandle MoveX(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).MoveAxis(t, 0, target, duration);
}
TweenHandle MoveY(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).MoveAxis(t, 1, target, duration);
}
TweenHandle MoveZ(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).MoveAxis(t, 2, target, duration);
}
TweenHandle LocalMove(Transform& t, const Vector3& target, float duration) {
    return ManagerOf(t.scene()).LocalMove(t, target, duration);
}
TweenHandle LocalMoveX(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).LocalMoveAxis(t, 0, target, duration);
}
TweenHandle LocalMoveY(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).LocalMoveAxis(t, 1, target, duration);
}
TweenHandle LocalMoveZ(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).LocalMoveAxis(t, 2, target, duration);
}
TweenHandle Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    return ManagerOf(t.scene()).Rotate(t, euler, duration, mode);
}
TweenHandle Rotate(Transform& t, const Quaternion& target, float duration) {
    return ManagerOf(t.scene()).Rotate(t, target, duration);
}
TweenHandle LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    return ManagerOf(t.scene()).LocalRotate(t, euler, duration, mode);
}
TweenHandle LocalRotate(Transform& t, const Quaternion& target, float duration) {
    return ManagerOf(t.scene()).LocalRotate(t, target, duration);
}
TweenHandle Scale(Transform& t, const Vector3& target, float duration) {
    return ManagerOf(t.scene()).Scale(t, target, duration);
}
// Goes through the vector version, so a target of 2 becomes (2, 2, 2) and an uneven scale ends
// even.
TweenHandle Scale(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).Scale(t, Vector3(target, target, target), duration);
}
TweenHandle ScaleX(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).ScaleAxis(t, 0, target, duration);
}
TweenHandle ScaleY(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).ScaleAxis(t, 1, target, duration);
}
TweenHandle ScaleZ(Transform& t, float target, float duration) {
    return ManagerOf(t.scene()).ScaleAxis(t, 2, target, duration);
}
TweenHandle Fade(AlphaTarget& target, float alpha, float duration) {
    return ManagerOf(target.scene()).Fade(target, alpha, duration);
}

// The callables are moved on only when there is a manager; otherwise they are destroyed with the
// parameters and never called.
TweenHandle To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float target,
               float duration) {
    TweenManager* manager = RequireActive("To");
    return manager ? manager->To(std::move(getter), std::move(setter), target, duration) : TweenHandle();
}

TweenHandle Float(float from, float to, float duration, InlineFunction<void(float)> setter) {
    TweenManager* manager = RequireActive("Float");
    return manager ? manager->Float(from, to, duration, std::move(setter)) : TweenHandle();
}

TweenHandle Path(Transform& t, std::span<const Vector3> points, float duration, PathType type,
                 int resolution) {
    return ManagerOf(t.scene()).Path(t, points, duration, type, resolution);
}

// The list's array lives only until the caller's full expression ends. Viewing it through a span
// is enough because TweenManager::Path copies the points before it returns.
TweenHandle Path(Transform& t, std::initializer_list<Vector3> points, float duration, PathType type,
                 int resolution) {
    return ManagerOf(t.scene()).Path(t, std::span<const Vector3>(points.begin(), points.size()), duration,
                                     type, resolution);
}

SequenceHandle Sequence() {
    TweenManager* manager = RequireActive("Sequence");
    return manager ? manager->Sequence() : SequenceHandle();
}

// Returns 0 both when nothing matches and when the scene has no manager. Tweens of transforms in
// other scenes are not searched.
int Kill(const TweenId& id, bool complete) {
    TweenManager* manager = ExistingActiveManager();
    return manager ? manager->Kill(id, complete) : 0;
}

int Complete(const TweenId& id, CompleteCallbacks callbacks) {
    TweenManager* manager = ExistingActiveManager();
    return manager ? manager->Complete(id, callbacks) : 0;
}

int CompleteAll(CompleteCallbacks callbacks) {
    TweenManager* manager = ExistingActiveManager();
    return manager ? manager->CompleteAll(callbacks) : 0;
}

int KillAll() {
    TweenManager* manager = ExistingActiveManager();
    return manager ? manager->KillAll() : 0;
}

bool IsTweening(const TweenId& id) {
    TweenManager* manager = ExistingActiveManager();
    return manager && manager->IsTweening(id);
}

}  // namespace ks::Tween
