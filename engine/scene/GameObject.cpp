#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace ks {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    // The transform has no callbacks of its own; it is born awake and started.
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->awoken_ = true;
    transform->started_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Component& GameObject::AddComponent(std::unique_ptr<Component> component, uint8_t callbackFlags) {
    Component& ref = *component;
    Attach(std::move(component), callbackFlags);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbackFlags) {
    component->gameObject_ = this;
    component->callbackFlags_ = callbackFlags;
    Component& ref = *component;
    components_.push_back(std::move(component));
    ref.Attached();
    if (!dormant_ && activeInHierarchy_ && !destroyPending_) scene_->EnableComponent(ref);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

namespace {
void CollectChanged(GameObject& object, bool active, std::vector<Ref<GameObject>>& changed,
                    void (*set)(GameObject&, bool)) {
    set(object, active);
    changed.emplace_back(&object);
    for (Transform* child : object.transform().Children())
        if (child->gameObject().ActiveSelf()) CollectChanged(child->gameObject(), active, changed, set);
}
}  // namespace

namespace {
// Scratch lists reused across calls (pooled objects switch on and off every few frames); one per nesting
// depth, since an OnEnable may activate other objects while an outer change is still being applied.
std::vector<std::vector<Ref<GameObject>>>& ScratchLists() {
    static std::vector<std::vector<Ref<GameObject>>> lists;
    return lists;
}
size_t g_scratchDepth = 0;
}  // namespace

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->Parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    auto& lists = ScratchLists();
    if (lists.size() <= g_scratchDepth) lists.resize(g_scratchDepth + 1);
    const size_t depth = g_scratchDepth++;
    lists[depth].clear();
    CollectChanged(*this, now, lists[depth], [](GameObject& o, bool a) { o.activeInHierarchy_ = a; });
    if (!dormant_) {
        // Callbacks run after every flag is set, so a callback sees a consistent hierarchy. Index loop:
        // a nested change may grow the outer vector of lists, never this list itself.
        for (size_t i = 0; i < ScratchLists()[depth].size(); ++i) {
            GameObject* object = ScratchLists()[depth][i].Get();
            if (!object || object->activeInHierarchy_ != now) continue;
            if (now)
                scene_->Activate(*object);
            else
                scene_->Deactivate(*object);
        }
    }
    ScratchLists()[depth].clear();
    --g_scratchDepth;
}

}  // namespace ks
