/*
 * Runs the life of a scene's objects, from creation through waking, starting and updating to
 * destruction. A woken or activated object has its components enabled, which queues them for
 * RunStarts; after Start they enter the update lists that RunUpdates and RunFixedUpdates walk.
 * Disabling takes a component off those lists, and FlushDestroys carries out the destroys queued
 * during the frame. Callbacks can re-enter nearly all of this, so flags are set before the
 * callback they guard, state is checked again after it, and queues hold weak Refs.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ks {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    tearingDown_ = true;
    // Routines go first, so their locals are destroyed while the objects they point at still live.
    routines_.Clear();
    while (!roots_.empty()) DestroyImmediate(roots_.back()->gameObject());
    // Cleared again because callbacks run while the objects were destroyed could have started new
    // routines.
    routines_.Clear();
    // Newest first: a service that asks for another in its constructor is recorded after it, so it
    // is destroyed while the other still exists.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
    services_.clear();
}

size_t Scene::NewServiceId() {
    // One counter serves all scenes, so a service type has the same index in each of them.
    static size_t next = 0;
    return next++;
}

GameObject& Scene::Create(std::string name, Transform* parent, bool dormant) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // Any object may become a root (a dead enemy's model, a bullet handed out without a parent): the root
    // list grows with the objects, while they are made, instead of later in the middle of a fight.
    if (roots_.capacity() < objects_.size()) roots_.reserve(objects_.capacity());
    GameObject& object = *objects_.back();
    // Lets DestroyImmediate take the object out of flat storage without a search.
    object.storageIndex_ = objects_.size() - 1;
    object.dormant_ = dormant;
    Transform& t = object.transform();
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
        // A new object is active itself, so its state in the hierarchy is simply that of its
        // parent.
        object.activeInHierarchy_ = parent->gameObject().ActiveInHierarchy();
    } else {
        AddRoot(t);
    }
    return object;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    return Create(std::move(name), parent, false);
}

GameObject& Scene::CreateDormant(std::string name, Transform* parent) {
    return Create(std::move(name), parent, true);
}

// The first object of this name at or below `object`, in hierarchy order; a walk that stops there, with
// nothing collected (the bot looks for its buttons by name every frame of a busy scene).
GameObject* Scene::FindNamed(GameObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (Transform* child : object.transform().Children())
        if (GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}

void Scene::CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectHierarchy(child->gameObject(), out);
}

// The whole hierarchy stops being dormant before the first Awake runs. The list holds Refs because
// an Awake may destroy objects that come later in it.
void Scene::CollectForWake(GameObject& root, std::vector<Ref<GameObject>>& out) {
    root.dormant_ = false;
    out.emplace_back(&root);
    for (Transform* child : root.transform().Children()) CollectForWake(child->gameObject(), out);
}

void Scene::Wake(GameObject& root) {
    // The hierarchy in a list of this nesting depth (an Awake may instantiate and wake another one), kept
    // for the next wake: objects instantiated in a fight wake without collecting into new lists.
    if (wakeLists_.size() <= wakeDepth_) wakeLists_.resize(wakeDepth_ + 1);
    // The list is looked up by depth at each use, never held by reference, since a nested wake may
    // resize wakeLists_ and move its elements.
    const size_t depth = wakeDepth_++;
    struct Leave {
        Scene& scene;
        size_t depth;
        ~Leave() {
            scene.wakeLists_[depth].clear();
            --scene.wakeDepth_;
        }
    } leave{*this, depth};
    wakeLists_[depth].clear();
    CollectForWake(root, wakeLists_[depth]);
    // Index loop: a nested wake may grow the list of lists, never this list.
    for (size_t i = 0; i < wakeLists_[depth].size(); ++i) {
        GameObject* o = wakeLists_[depth][i].Get();
        // Checked at each object's turn, as an earlier callback may have deactivated or doomed it.
        if (o && o->ActiveInHierarchy() && !o->destroyPending_) Activate(*o);
    }
}

void Scene::AddRoot(Transform& t, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(&t);
    else
        roots_.insert(roots_.begin() + index, &t);
}

void Scene::RemoveRoot(Transform& t) {
    auto it = std::find(roots_.begin(), roots_.end(), &t);
    if (it != roots_.end()) roots_.erase(it);
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (Transform* root : roots_) CollectHierarchy(root->gameObject(), out);
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    // Only the first slash splits here: "Canvas/Win Panel" looks for "Win Panel" under each root
    // named "Canvas" until one has it. A string with a slash is never tried as a plain name.
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (Transform* root : roots_)
            if (root->gameObject().Name() == rootName)
                if (Transform* t = root->Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
        return nullptr;
    }
    for (Transform* root : roots_)
        if (GameObject* found = FindNamed(root->gameObject(), nameOrPath)) return found;
    return nullptr;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : AllObjects())
        if (o->Name() == name) out.push_back(o);
    return out;
}

// --- lifecycle ---

void Scene::Activate(GameObject& object) {
    const size_t count = object.components_.size();
    // Components added by a callback lie beyond count and are not visited here; the second bound
    // covers removals.
    for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
        if (!object.ActiveInHierarchy()) return;  // a callback deactivated it again
        Component& c = *object.components_[i];
        if (!c.destroyPending_) EnableComponent(c);
    }
}

void Scene::Deactivate(GameObject& object) {
    const size_t count = object.components_.size();
    for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        DisableComponent(c);
        // Done for each component, even one that was already disabled and so got no OnDisable.
        routines_.StopAllOf(c);
    }
}

void Scene::EnableComponent(Component& c) {
    if (!c.awoken_) {
        // Set before the call so that a nested enable cannot run Awake twice. Awake does not
        // depend on enabled_, so a disabled component gets it too.
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled, deactivated or doomed the component.
    // enableCalled_ makes a repeated enable do nothing.
    if (!c.enabled_ || c.enableCalled_ || !c.gameObject().ActiveInHierarchy() || c.destroyPending_) return;
    c.enableCalled_ = true;
    c.OnEnable();
    if (!c.enableCalled_) return;  // OnEnable disabled it
    // A component that has had its Start goes straight back on the lists; a new one waits for
    // RunStarts, so no Update comes before Start.
    if (c.started_)
        ListComponent(c);
    else
        QueueStart(c);
}

void Scene::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    // Cleared before OnDisable, so a nested disable returns at once and each OnEnable is matched
    // by one OnDisable.
    c.enableCalled_ = false;
    UnlistComponent(c);
    c.OnDisable();
}

void Scene::QueueStart(Component& c) {
    // Disabling leaves the queue entry in place, so enable, disable, enable before RunStarts still
    // makes a single entry.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Scene::ListComponent(Component& c) {
    if ((c.callbackFlags_ & Component::kUpdate) && c.updateIndex_ < 0) {
        c.updateIndex_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(&c);
    }
    if ((c.callbackFlags_ & Component::kFixedUpdate) && c.fixedIndex_ < 0) {
        c.fixedIndex_ = static_cast<int32_t>(fixedList_.size());
        fixedList_.push_back(&c);
    }
}

void Scene::UnlistComponent(Component& c) {
    if (c.updateIndex_ >= 0) {
        // Nulled instead of erased: a walk may be in progress, and the indices stored in the other
        // components must stay right until CompactList renumbers them.
        updateList_[static_cast<size_t>(c.updateIndex_)] = nullptr;
        c.updateIndex_ = -1;
        updateDirty_ = true;
    }
    if (c.fixedIndex_ >= 0) {
        fixedList_[static_cast<size_t>(c.fixedIndex_)] = nullptr;
        c.fixedIndex_ = -1;
        fixedDirty_ = true;
    }
}

void Scene::CompactList(std::vector<Component*>& list, bool fixed) {
    size_t out = 0;
    // Closes the gaps in order: {A, null, B} becomes {A, B}, and the index of B goes from 2 to 1.
    for (Component* c : list) {
        if (!c) continue;
        (fixed ? c->fixedIndex_ : c->updateIndex_) = static_cast<int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
}

void Scene::RunStarts() {
    // The size is read on each turn, so components enabled by a Start have their own Start in this
    // same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        // One disabled while waiting is skipped with startQueued_ already cleared, so its next
        // enable queues it again.
        if (c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
        if (c->enableCalled_) ListComponent(*c);
    }
    startQueue_.clear();
}

void Scene::RunFixedUpdates() {
    // Components listed during the walk wait for the next one. The count stays valid because
    // unlisting only nulls entries, and compaction happens after the loop.
    const size_t count = fixedList_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = fixedList_[i]) c->FixedUpdate();
    if (fixedDirty_) {
        CompactList(fixedList_, true);
        fixedDirty_ = false;
    }
}

void Scene::RunUpdates() {
    // Same scheme as the fixed step: newcomers wait, and gaps close after the walk.
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = updateList_[i]) c->Update();
    if (updateDirty_) {
        CompactList(updateList_, false);
        updateDirty_ = false;
    }
}

// --- destruction ---

void Scene::Destroy(GameObject& object) {
    // Also true for a child of an object already destroyed this way, which goes with its parent
    // and needs no entry of its own.
    if (object.destroyPending_) return;
    // The whole hierarchy is doomed: nothing below it wakes or is found before the end of the frame.
    std::vector<GameObject*> doomed;
    CollectHierarchy(object, doomed);
    for (GameObject* o : doomed) o->destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyPending_ || dynamic_cast<Transform*>(&component)) return;
    component.destroyPending_ = true;
    destroyQueue_.emplace_back(&component);
}

void Scene::FlushDestroys() {
    // OnDestroy may destroy more; those go in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].Get();
        // An entry may have died since it was queued, for instance a child destroyed on its own
        // and then removed along with its parent.
        if (!target) continue;
        if (auto* object = dynamic_cast<GameObject*>(target))
            DestroyImmediate(*object);
        else if (auto* component = dynamic_cast<Component*>(target))
            DestroyImmediate(*component);
    }
    destroyQueue_.clear();
}

void Scene::DestroyComponentNow(Component& c) {
    DisableComponent(c);
    routines_.StopAllOf(c);
    // OnDestroy is only for components whose Awake ran. Clearing awoken_ first keeps it from
    // running twice.
    if (c.awoken_ && !c.gameObject().IsDormant()) {
        c.awoken_ = false;
        c.OnDestroy();
    }
}

void Scene::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component)) return;  // a transform goes only with its object
    component.destroyPending_ = true;
    // The callbacks run while the owner still holds the component; the erase below then frees it.
    DestroyComponentNow(component);
    GameObject& owner = component.gameObject();
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyImmediate(GameObject& object) {
    std::vector<GameObject*> doomed;
    CollectHierarchy(object, doomed);
    for (GameObject* o : doomed) o->destroyPending_ = true;
    // All callbacks of the hierarchy run before any of its objects is freed, so an OnDestroy can
    // still reach its parents and children.
    for (GameObject* o : doomed)
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            DestroyComponentNow(*c);
        }
    Transform& t = object.transform();
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t.parent_ = nullptr;
    } else {
        RemoveRoot(t);
    }
    // Children first, so no object outlives its parent's storage.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        size_t index = (*it)->storageIndex_;
        // Swaps with the last element to avoid shifting the rest: removing A from {A, B, C} leaves
        // {C, B}, with the index of C now 0. Indices are read anew on each turn, as an earlier
        // swap may have moved a doomed object.
        std::swap(objects_[index], objects_.back());
        objects_[index]->storageIndex_ = index;
        objects_.pop_back();
    }
}

}  // namespace ks
