/*
 * Keeps one process-wide table of 32 layer names, which starts as the built-in set and can be
 * replaced whole by SetNames. Name lookups scan it in index order, and GetMask turns the indices
 * they find into bits. BuiltInNames reads a separate copy, so it stays the same after a
 * replacement.
 */
#include "engine/scene/Layers.h"

namespace ks::Layers {
namespace {

std::array<std::string, kCount> MakeBuiltIn() {
    std::array<std::string, kCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, kCount>& Table() {
    static std::array<std::string, kCount> table = MakeBuiltIn();
    return table;
}

}  // namespace

const std::array<std::string, kCount>& BuiltInNames() {
    static const std::array<std::string, kCount> names = MakeBuiltIn();
    return names;
}

int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first gap
    // (index 3 in the built-in set).
    if (name.empty()) return -1;
    const auto& table = Table();
    for (int i = 0; i < kCount; ++i)
        if (table[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return Table()[static_cast<size_t>(layer)];
}

// With the built-in names, "Water" and "UI" give bits 4 and 5: 16 | 32 = 48. The shift is unsigned
// so that layer 31 can use the top bit.
int GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void SetNames(const std::array<std::string, kCount>& names) {
    Table() = names;
}
const std::array<std::string, kCount>& Names() {
    return Table();
}

}  // namespace ks::Layers
