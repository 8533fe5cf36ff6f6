#include "core/EnumExtension.h"

#include <charconv>
#include <cmath>

namespace ks::EnumExtension {

std::string ToMoney(float money) {
    // The bands compare the float itself; the division is done in double so that the one decimal is
    // rounded from the exact quotient. 10^12 and more continue with "Tr" (trillions), which the original
    // bands did not cover. The decimal separator is always '.', whatever the locale.
    double value = money;
    const char* suffix = "";
    if (money >= 1e12f) {
        value = money / 1e12;
        suffix = "Tr";
    } else if (money >= 1e9f) {
        value = money / 1e9;
        suffix = "Bl";
    } else if (money >= 1e6f) {
        value = money / 1e6;
        suffix = "Mn";
    } else if (money >= 1e3f) {
        value = money / 1e3;
        suffix = "k";
    }
    // Halves round away from zero (1,250 shows as $1.3k), as a player reads money; printing alone would
    // round an exact half to even ($1.2k) but 1,350 up ($1.4k).
    value = std::round(value * 10.0) / 10.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 1);
    std::string text = "$";
    text.append(buffer, result.ptr);
    text += suffix;
    return text;
}

}  // namespace ks::EnumExtension
