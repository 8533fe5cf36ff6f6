#pragma once
// Scene: owns its GameObjects, the per-frame and per-step call lists, its routines and its services.
// Design notes:
// - Objects live in flat storage; the hierarchy (roots, then children in order) gives every walk its order.
// - Destroy is deferred to the end of the frame; DestroyImmediate is for tools and the end of the scene.
// - Services are per-scene singletons made on first use (the physics world, tweens, UI dispatch); they are
//   destroyed after every object, so components can still unregister from them in OnDestroy.
// - Changes while the engine walks a list (enables, destroys, new objects) are queued or skipped, never
//   applied mid-walk: lists are walked by index up to the length they had when the walk began.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

namespace ks {

// Base of per-scene services; see Scene::Service.
class SceneService {
public:
    virtual ~SceneService() = default;
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    // A new live object: components added to it wake at once.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // A new dormant object for loaders and copies; nothing runs until Wake.
    GameObject& CreateDormant(std::string name, Transform* parent = nullptr);
    // Makes a dormant hierarchy live and runs the creation steps of its active components.
    void Wake(GameObject& root);

    const std::vector<Transform*>& Roots() const { return roots_; }
    // Every object in hierarchy order (inactive ones too).
    std::vector<GameObject*> AllObjects() const;
    // First object with this name, or the object at this path of names ("Canvas/Win Panel").
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindAll(std::string_view name) const;
    // First enabled component of this type on an active object, in hierarchy order.
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots_)
            if (T* t = FindIn<T>(root->gameObject(), includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_)
            for (T* t : root->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Deferred: the object (with its children) or component goes at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // At once; never call it on an object whose callback is running.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    template <class S>
    S& Service() {
        const size_t id = ServiceId<S>();
        if (services_.size() <= id) services_.resize(id + 1);
        if (!services_[id]) {
            // Made before it is stored: its constructor may ask for other services (and grow the list).
            auto made = std::make_unique<S>(*this);
            services_[id] = std::move(made);
            serviceOrder_.push_back(id);
        }
        return static_cast<S&>(*services_[id]);
    }
    template <class S>
    S* FindService() const {
        const size_t id = ServiceId<S>();
        return id < services_.size() ? static_cast<S*>(services_[id].get()) : nullptr;
    }

    RoutineScheduler& Routines() { return routines_; }
    // True while the scene destroys its objects (services may stop sending callbacks then).
    bool IsTearingDown() const { return tearingDown_; }

    // --- frame steps, called by the engine loop ---
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void FlushDestroys();
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    // Each service type's place in every scene's list, numbered on first use in the process: a lookup
    // (several a frame: tweens, physics, cameras) is an index, not a hash of the type's name.
    static size_t NewServiceId();
    template <class S>
    static size_t ServiceId() {
        static const size_t id = NewServiceId();
        return id;
    }

    template <class T>
    static T* FindIn(const GameObject& object, bool includeInactive) {
        if (!includeInactive && !object.ActiveInHierarchy()) return nullptr;
        // Straight over the components: a search of the whole scene collects nothing on the way.
        for (const auto& owned : object.Components()) {
            T* t = dynamic_cast<T*>(owned.get());
            if (!t || owned->destroyPending_) continue;
            auto* c = dynamic_cast<Component*>(t);
            if (includeInactive || !c || c->Enabled()) return t;
        }
        for (Transform* child : object.transform().Children())
            if (T* t = FindIn<T>(child->gameObject(), includeInactive)) return t;
        return nullptr;
    }

    GameObject& Create(std::string name, Transform* parent, bool dormant);
    void AddRoot(Transform& t, int index = -1);
    void RemoveRoot(Transform& t);

    // Lifecycle plumbing used by GameObject and Component.
    void Activate(GameObject& object);    // object became active in hierarchy
    void Deactivate(GameObject& object);  // object became inactive in hierarchy
    void EnableComponent(Component& c);   // Awake if needed, OnEnable, queue Start or list it
    void DisableComponent(Component& c);  // OnDisable, off the lists, stop its routines
    void QueueStart(Component& c);
    void ListComponent(Component& c);
    void UnlistComponent(Component& c);
    void DestroyComponentNow(Component& c);
    static GameObject* FindNamed(GameObject& object, std::string_view name);
    static void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out);
    // Collects the hierarchy for Wake, marking each object live.
    static void CollectForWake(GameObject& root, std::vector<Ref<GameObject>>& out);
    static void CompactList(std::vector<Component*>& list, bool fixed);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedList_;
    bool updateDirty_ = false;
    bool fixedDirty_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneService>> services_;  // by ServiceId; empty where none was made
    std::vector<size_t> serviceOrder_;                     // ids, in the order the services were made
    bool tearingDown_ = false;
    std::vector<std::vector<Ref<GameObject>>> wakeLists_;  // Wake's lists, one per nesting depth
    size_t wakeDepth_ = 0;
};

}  // namespace ks
