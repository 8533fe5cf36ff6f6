#include "pools/PoolShelves.h"

#include <string>

#include "core/ArrayExt.h"
#include "core/Interfaces.h"
#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"

namespace ks {

namespace {

// The kind's name, or its number when it has none (a value outside the enumeration).
template <class Kind>
std::string KindName(Kind kind) {
    const std::string_view name = EnumName(kind);
    return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

void CallObjectCreated(GameObject& object) {
    if (IPooledObject* hook = object.GetComponent<IPooledObject>()) hook->ObjectCreated();
}

}  // namespace

template <class Kind>
void PoolShelves<Kind>::Fill() {
    for (const Entry& entry : entries_) {
        onPools_.push_back({entry.poolType, {}});
        actives_.push_back({entry.poolType, {}});
        for (int i = 0; i < entry.startingCreateCount; ++i) {
            GameObject* object = Grow(entry, &home_);
            if (!object) break;  // Grow has said why; the next ones would fail the same way
            CallObjectCreated(*object);
            object->transform().SetPosition(Vector3::Zero());
            // The first record of the kind, which may belong to an earlier entry of the same kind.
            FindList(onPools_, entry.poolType)->list.emplace_back(object);
            object->SetActive(false);
        }
        // Room to hand out every object made now, so that handing out from a stocked shelf allocates
        // nothing.
        FindList(actives_, entry.poolType)->list.reserve(FindList(onPools_, entry.poolType)->list.size());
    }
}

template <class Kind>
bool PoolShelves<Kind>::Serves(Kind kind) const {
    return FindEntry(kind) && FindList(onPools_, kind) && FindList(actives_, kind);
}

template <class Kind>
GameObject* PoolShelves<Kind>::HandOut(Kind kind, const Vector3& position, Transform* parent) {
    const Entry* entry = FindEntry(kind);
    List* idle = FindList(onPools_, kind);
    List* active = FindList(actives_, kind);
    if (!entry || !idle || !active) {
        Log::Error(std::string(owner_) + ": no pool entry for kind " + KindName(kind) +
                   "; nothing handed out");
        return nullptr;
    }
    GameObject* object = TakeIdle(*idle);
    if (object) {
        object->SetActive(true);
    } else {
        object = Grow(*entry, parent);
        if (!object) return nullptr;
        // Room on the idle list for every object of the kind, now that growing allocates anyway: their
        // return later in the fight allocates nothing.
        idle->list.reserve(idle->list.size() + active->list.size() + 1);
    }
    CallObjectCreated(*object);
    object->transform().SetParent(parent, true);
    object->transform().SetPosition(position);
    active->list.emplace_back(object);
    return object;
}

template <class Kind>
void PoolShelves<Kind>::TakeBack(GameObject& object, Kind kind) {
    List* idle = FindList(onPools_, kind);
    List* active = FindList(actives_, kind);
    if (!idle || !active) {
        Log::Error(std::string(owner_) + ": no pool entry for kind " + KindName(kind) + "; \"" +
                   object.Name() + "\" was not taken back");
        return;
    }
    auto& handedOut = active->list;
    for (auto it = handedOut.begin(); it != handedOut.end(); ++it) {
        if (it->Get() == &object) {
            handedOut.erase(it);
            break;
        }
    }
    // A second return of the same object must not list it twice, or it would be handed out twice.
    bool listed = false;
    for (const Ref<GameObject>& waiting : idle->list) listed = listed || waiting.Get() == &object;
    if (!listed) idle->list.emplace_back(&object);
    object.SetActive(false);
    object.transform().SetParent(&home_, true);
}

template <class Kind>
typename PoolShelves<Kind>::List* PoolShelves<Kind>::FindList(std::vector<List>& lists, Kind kind) const {
    for (List& list : lists)
        if (list.poolType == kind) return &list;
    return nullptr;
}

template <class Kind>
const typename PoolShelves<Kind>::Entry* PoolShelves<Kind>::FindEntry(Kind kind) const {
    for (const Entry& entry : entries_)
        if (entry.poolType == kind) return &entry;
    return nullptr;
}

template <class Kind>
GameObject* PoolShelves<Kind>::Grow(const Entry& entry, Transform* parent) const {
    const AssetRef<Template>* pick = ArrayExt::RandomAt(entry.prefabs);
    if (!pick) {
        Log::Error(std::string(owner_) + ": kind " + KindName(entry.poolType) +
                   " has no template to make an object from");
        return nullptr;
    }
    const Template* tmpl = pick->Get();
    if (!tmpl) {
        Log::Error(std::string(owner_) + ": template \"" + pick->Path() + "\" of kind " +
                   KindName(entry.poolType) + " could not be loaded");
        return nullptr;
    }
    return &InstantiateIn(home_.scene(), *tmpl, parent);
}

template <class Kind>
GameObject* PoolShelves<Kind>::TakeIdle(List& idle) {
    while (Ref<GameObject>* pick = ArrayExt::RandomAt(idle.list)) {
        GameObject* object = pick->Get();
        idle.list.erase(idle.list.begin() + (pick - idle.list.data()));
        if (object && !object->IsDestroyPending()) return object;
    }
    return nullptr;
}

template class PoolShelves<PoolType>;
template class PoolShelves<ParticleType>;

}  // namespace ks
