#include "core/HubSlot.h"

#include <algorithm>
#include <vector>

namespace ks {

namespace {

// Built on first use, so it exists before the first slot registers, whatever the order of statics.
std::vector<HubSlot*>& Registry() {
    static std::vector<HubSlot*> slots;
    return slots;
}

}  // namespace

HubSlot::HubSlot(const char* name, HubSlotKind kind) : name_(name), kind_(kind) {
    Registry().push_back(this);
}

HubSlot::~HubSlot() {
    auto& slots = Registry();
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

namespace HubRegistry {

std::span<HubSlot* const> Slots() {
    return Registry();
}

HubSlot* Find(std::string_view name) {
    for (HubSlot* slot : Registry())
        if (slot->Name() == name) return slot;
    return nullptr;
}

void ClearAll() {
    for (HubSlot* slot : Registry()) slot->Clear();
}

}  // namespace HubRegistry
}  // namespace ks
