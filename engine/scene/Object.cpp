#include "engine/scene/Object.h"

#include <vector>

namespace ks {
namespace {

using detail::SlotEntry;

// Slot 0 is never handed out, so a zeroed Ref is always dead.
struct SlotTable {
    std::vector<SlotEntry> slots{SlotEntry{}};
    std::vector<uint32_t> free;
    int nextInstanceId = 1;
};

// Never destroyed: objects (and the Refs that the view serves) may outlive any static at exit.
SlotTable& Table() {
    static SlotTable* table = new SlotTable;
    return *table;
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
        detail::g_slotView = {table.slots.data(), static_cast<uint32_t>(table.slots.size())};
    }
    SlotEntry& slot = table.slots[slot_];
    slot.object = this;
    ++slot.generation;
}

Object::~Object() {
    SlotTable& table = Table();
    SlotEntry& slot = table.slots[slot_];
    slot.object = nullptr;
    ++slot.generation;  // every Ref taken so far now resolves to nothing
    table.free.push_back(slot_);
}

uint32_t Object::SlotGeneration() const {
    return Table().slots[slot_].generation;
}

}  // namespace ks
