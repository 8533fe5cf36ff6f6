#pragma once
// PoolShelves: the pooling protocol both pools follow (start-up fill, hand-out, take-back), over a pool
// component's own lists.
// Design notes:
// - A shelves object is a short-lived view: references to the component's authored entries, its idle
//   and handed-out lists, its scene object (where idle objects wait) and its name for log lines. The
//   component makes one per call; nothing here is stored.
// - Lookups by kind take the first record of the kind, so with two entries of one kind the first
//   entry's lists serve everything and only its templates are used for growth.
// - Idle objects and templates are picked uniformly at random from the engine generator (seeded runs
//   repeat). Objects destroyed behind the pool's back drop out of the lists when met.
// - Failures the protocol leaves open are logged as errors naming the kind, and the call returns none:
//   a kind without an entry, or a kind that has run dry and has no template that loads.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "pools/PoolRecords.h"

namespace ks {

template <class Kind>
class PoolShelves {
public:
    using Entry = PoolEntry<Kind>;
    using List = PoolList<Kind>;

    PoolShelves(const std::vector<Entry>& entries, std::vector<List>& onPools, std::vector<List>& actives,
                Transform& home, const char* owner)
        : entries_(entries), onPools_(onPools), actives_(actives), home_(home), owner_(owner) {}

    // Adds an idle and an active record for every entry and creates its start-up objects: children of
    // home, at the world origin, inactive, after their ObjectCreated hook.
    void Fill();

    // True when the kind has an entry (its records exist).
    bool Serves(Kind kind) const;

    // An idle object of the kind (activated), or a new one grown from a random template (active), made
    // a child of parent (keeping its world pose; null: the scene root) and placed at position. None,
    // after an error naming the kind, when the kind has no entry or cannot grow.
    GameObject* HandOut(Kind kind, const Vector3& position, Transform* parent);

    // Moves the object to the kind's idle list: out of the active list (if there), inactive, a child of
    // home keeping its world pose. An error naming the kind when it has no entry; the object is left as
    // it is then.
    void TakeBack(GameObject& object, Kind kind);

private:
    List* FindList(std::vector<List>& lists, Kind kind) const;
    const Entry* FindEntry(Kind kind) const;
    // A new object from a random template of the entry, under parent; none after an error.
    GameObject* Grow(const Entry& entry, Transform* parent) const;
    // Takes a random live idle object out of the list; none when the list has none.
    static GameObject* TakeIdle(List& idle);

    const std::vector<Entry>& entries_;
    std::vector<List>& onPools_;
    std::vector<List>& actives_;
    Transform& home_;
    const char* owner_;
};

extern template class PoolShelves<PoolType>;
extern template class PoolShelves<ParticleType>;

}  // namespace ks
