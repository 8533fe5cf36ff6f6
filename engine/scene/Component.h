#pragma once
// Component: a piece of behaviour attached to a GameObject.
//
// Lifecycle, in the order the engine calls it (this is the one place it is written down):
//   Awake       once, when the component's object is first active in the hierarchy. For a loaded scene,
//               a template instance or a copy, only after the whole hierarchy is built and its references
//               resolved; objects are visited in hierarchy order (parent, then children in order).
//   OnEnable    right after Awake, and each time the component becomes enabled while its object is active.
//   Start       once, before the component's first Update or FixedUpdate: at step 2 of the next frame that
//               finds it enabled, in the order components were enabled.
//   FixedUpdate every physics step while enabled and started.
//   Update      every frame while enabled and started.
//   OnDisable   each time it stops being enabled-and-active (disabled, object deactivated, or destroyed).
//   OnDestroy   once, when destroyed, if Awake ran.
// Only components that override Update or FixedUpdate are put on the per-frame or per-step lists.
// A deactivated object gets no callbacks, and its routines and delayed calls stop (disabling only the
// component leaves them running).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Object.h"

namespace ks {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer pressed or released over this object's collider (a release goes to the pressed object).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // A trigger and another collider began or stopped overlapping (either side has a rigid body).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    // The object's name.
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }
    // Destroy was asked for and takes effect at the end of the frame; lookups skip it meanwhile.
    bool IsDestroyPending() const { return destroyPending_; }

    // Starts a routine on this component; it stops when its object is deactivated or either is
    // destroyed. Runs synchronously up to its first wait. On an inactive object it does not start.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the handle's routine (the same as handle.Stop()); an ended or stale handle does nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls fn after delay seconds of game time (0: next frame), under the same rules as a routine.
    RoutineHandle Invoke(std::function<void()> fn, float delay);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- engine internals below ---
    enum CallbackFlags : uint8_t { kUpdate = 1, kFixedUpdate = 2 };
    template <class T>
    static constexpr uint8_t CallbackFlagsOf() {
        uint8_t flags = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            flags |= kFixedUpdate;
        return flags;
    }

protected:
    // Called once, when the component is attached to its object, before any lifecycle callback (and for
    // dormant objects too): for engine components that keep a scene-wide list of their kind.
    virtual void Attached() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyPending_ = false;
    uint8_t callbackFlags_ = 0;
    int32_t updateIndex_ = -1;
    int32_t fixedIndex_ = -1;
    int32_t routineCount_ = 0;
};

}  // namespace ks
