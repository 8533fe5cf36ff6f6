#pragma once
// Internal: which keys a file spelled out, so that writing it back reproduces them even where they hold
// their default value ("orthographicSize": 5 stays in the file), and the authored form of values that
// have several spellings (rotations, override keys).
// Design notes:
// - Recorded only for what authoring and checking read back: templates, data assets and scenes built
//   without waking. A live scene keeps none, so its dump shows values, not the file's spelling.
// - Keys are paths inside their owner: "health", "loots[1].weight" for components and data assets,
//   "active", "rotation" for objects. Copies never inherit presence.

#include <string>
#include <unordered_set>

#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace ks::detail {

struct Presence {
    std::unordered_set<std::string> keys;
    std::string overrideKey;  // a component of a template instance's root: the key its override used
    bool hasEuler = false;    // an object: the rotation as written
    Vector3 euler;
};

// The presence record of an object or component (made on first use), or of a data asset value.
Presence& RecordPresence(const Object& object);
Presence& RecordPresence(const void* data);
// Null when nothing was recorded.
const Presence* PresenceOf(const Object& object);
const Presence* PresenceOf(const void* data);
// While alive, PresenceOf reads nothing: the writer compares an instance with its template by content
// alone (copies carry no spelling of their own).
class PresenceIgnored {
public:
    PresenceIgnored();
    ~PresenceIgnored();
    PresenceIgnored(const PresenceIgnored&) = delete;
    PresenceIgnored& operator=(const PresenceIgnored&) = delete;
};
// Drops the records of data asset values (their memory is about to be reused).
void ForgetDataPresence(const void* data);
void ForgetAllDataPresence();

}  // namespace ks::detail
