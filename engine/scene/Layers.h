#pragma once
// Layers: 32 named layers and masks. Names come from the project settings; until they are read the
// built-in names apply (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ks::Layers {

constexpr int kCount = 32;
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;
constexpr int kEverything = ~0;
// Every layer but "Ignore Raycast": the default mask of ray casts.
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

// Index of the layer with this name, or -1.
int NameToLayer(std::string_view name);
// Name of a layer ("" when unnamed or out of range).
const std::string& LayerToName(int layer);
// Mask with the bits of the named layers; unknown names are skipped.
int GetMask(std::initializer_list<std::string_view> names);
// The names before any project settings are read.
const std::array<std::string, kCount>& BuiltInNames();
// Replaces the table (the project settings loader calls this).
void SetNames(const std::array<std::string, kCount>& names);
const std::array<std::string, kCount>& Names();

}  // namespace ks::Layers

namespace ks {

// A set of layers, one bit per layer. It converts to and from the int mask every query takes, so code
// keeps writing `mask & (1 << layer)`; in asset files it is a list of layer names (or an int).
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }
};

}  // namespace ks
