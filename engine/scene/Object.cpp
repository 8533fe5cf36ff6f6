#include "engine/scene/Object.h"

#include <vector>

namespace ks {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Slot 0 is never handed out, so a zeroed Ref is always dead.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
    int nextInstanceId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    instanceId_ = table.nextInstanceId++;
    if (!table.free.empty()) {
        slot_ = table.free.back();
        table.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    Slot& slot = table.slots[slot_];
    slot.object = this;
    ++slot.generation;
}

Object::~Object() {
    SlotTable& table = Table();
    Slot& slot = table.slots[slot_];
    slot.object = nullptr;
    ++slot.generation;  // every Ref taken so far now resolves to nothing
    table.free.push_back(slot_);
}

uint32_t Object::SlotGeneration() const {
    return Table().slots[slot_].generation;
}

namespace detail {
bool SlotAlive(uint32_t slot, uint32_t generation) {
    const SlotTable& table = Table();
    return slot != 0 && slot < table.slots.size() && table.slots[slot].generation == generation;
}
}  // namespace detail

}  // namespace ks
