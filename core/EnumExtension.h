#pragma once
// EnumExtension: the money text and the helpers over enumeration name tables.

#include <string>
#include <string_view>

#include "core/EnumTraits.h"

namespace ks::EnumExtension {

// "$" and the amount with one decimal: plain below 1,000, then "k", "Mn", "Bl" and "Tr" bands
// ("$950.0", "$1.5k", "$2.3Mn", "$5.0Bl"). Negative amounts stay in the plain band ("$-5.0"). The digit
// shown rounds the amount as written (its shortest decimal spelling), halves away from zero: 0.35 is
// "$0.4" and 1,250 is "$1.3k".
std::string ToMoney(float money);

// The value's display text if it has one, otherwise its name.
template <NamedEnum E>
std::string_view ToDescription(E value) {
    const std::string_view description = EnumDescriptions<E>::Of(value);
    return description.empty() ? EnumName(value) : description;
}

// The last declared value of E.
template <NamedEnum E>
constexpr E GetLastValue() {
    return static_cast<E>(EnumCount<E>() - 1);
}

// The number of values of E.
template <NamedEnum E>
constexpr int GetLenght() {
    return EnumCount<E>();
}

}  // namespace ks::EnumExtension
