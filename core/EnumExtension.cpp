#include "core/EnumExtension.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace ks::EnumExtension {

namespace {

// An amount as a person reads it: the shortest decimal spelling of the float (0.35f reads "0.35", not
// its binary value 0.34999999...), as digits with the power of ten of the first one.
struct Decimal {
    bool negative = false;
    std::string digits;  // "35" for 0.35
    int exponent = 0;    // -1 for 0.35
};

Decimal ToDecimal(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));  // "-3.5e-01"
    Decimal out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') out.digits += c;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), out.exponent);
    return out;
}

// The amount in tenths, rounded half away from zero on its decimal digits: "35" e-1 gives "4".
std::string RoundToTenths(const Decimal& amount) {
    const int keep = amount.exponent + 2;  // digits at or above the tenths place
    const int count = static_cast<int>(amount.digits.size());
    std::string tenths;
    if (keep > 0) {
        tenths = amount.digits.substr(0, static_cast<size_t>(std::min(keep, count)));
        tenths.append(static_cast<size_t>(std::max(keep - count, 0)), '0');
    }
    const bool roundUp = keep >= 0 && keep < count && amount.digits[static_cast<size_t>(keep)] >= '5';
    if (roundUp) {
        size_t i = tenths.size();
        while (i > 0 && tenths[i - 1] == '9') tenths[--i] = '0';
        if (i == 0)
            tenths.insert(tenths.begin(), '1');
        else
            ++tenths[i - 1];
    }
    return tenths;
}

}  // namespace

std::string ToMoney(float money) {
    // The bands compare the float itself. 10^12 and more continue with "Tr" (trillions), which the
    // original bands did not cover. The decimal separator is always '.', whatever the locale.
    if (!std::isfinite(money)) return std::isnan(money) ? "$nan" : money < 0 ? "$-inf" : "$inf";
    int bandPower = 0;
    const char* suffix = "";
    if (money >= 1e12f) {
        bandPower = 12;
        suffix = "Tr";
    } else if (money >= 1e9f) {
        bandPower = 9;
        suffix = "Bl";
    } else if (money >= 1e6f) {
        bandPower = 6;
        suffix = "Mn";
    } else if (money >= 1e3f) {
        bandPower = 3;
        suffix = "k";
    }

    // The band divides by a power of ten, which only moves the decimal point, so the digit shown rounds
    // exactly what the player would read: 0.35 is $0.4, 1,250 is $1.3k (halves away from zero).
    Decimal amount = ToDecimal(money);
    amount.exponent -= bandPower;
    std::string tenths = RoundToTenths(amount);
    if (tenths.size() < 2) tenths.insert(0, 2 - tenths.size(), '0');

    std::string text = amount.negative ? "$-" : "$";
    text.append(tenths, 0, tenths.size() - 1);
    text += '.';
    text += tenths.back();
    text += suffix;
    return text;
}

}  // namespace ks::EnumExtension
