#pragma once
// EnumTraits: the name table every game enumeration carries, and the helpers built on it.
// Design notes:
// - A game enumeration is a scoped `enum class X : int32_t` whose values run from 0 without gaps, so its
//   name table is an array indexed by the value. EnumNames<X> is specialised next to the enumeration.
// - The table feeds the trace (enumerations render by name), the asset format (TypeRegistry::Enum) and
//   EnumExtension::ToDescription.
// - A value outside the table has no name: EnumName returns "" rather than reading past the array.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ks {

// Specialise with `static constexpr std::string_view typeName` and `static constexpr std::array names`.
template <class E>
struct EnumNames;

// Specialise for enumerations whose values carry a display text; the default has none.
template <class E>
struct EnumDescriptions {
    static constexpr std::string_view Of(E) { return {}; }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::typeName;
    EnumNames<E>::names;
};

// Number of values of the enumeration.
template <NamedEnum E>
constexpr int EnumCount() {
    return static_cast<int>(EnumNames<E>::names.size());
}

// The name of a value ("" for a value outside the table).
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto index = static_cast<int64_t>(value);
    if (index < 0 || index >= EnumCount<E>()) return {};
    return EnumNames<E>::names[static_cast<size_t>(index)];
}

// The registered name of the enumeration type ("PoolType").
template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    return EnumNames<E>::typeName;
}

// Name/value pairs in value order, as TypeRegistry::Enum takes them.
template <NamedEnum E>
std::vector<std::pair<std::string, int>> EnumNameValues() {
    std::vector<std::pair<std::string, int>> out;
    out.reserve(EnumNames<E>::names.size());
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        out.emplace_back(std::string(EnumNames<E>::names[i]), static_cast<int>(i));
    return out;
}

}  // namespace ks
