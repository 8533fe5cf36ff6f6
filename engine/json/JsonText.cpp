/*
 * Lays out JSON trees as text and converts numbers between JSON and C++ types. Print walks the
 * tree through PrintValue, which recurses into containers and leaves every leaf and key to Scalar,
 * so escaping is the same everywhere. FloatValue prepares a float before it enters a tree, while
 * ToFloat and ToInt check a value's kind and range on the way out and leave the output untouched
 * when they return false.
 */
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/json/Json.h"

namespace ks::json {
namespace {

bool IsScalar(const Json& v) {
    return !v.is_structured();
}

std::string Scalar(const Json& v) {
    // Indent -1 keeps the dump on one line. The replace handler substitutes invalid UTF-8 with
    // U+FFFD, where the default handler would throw.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads only the first entry, so callers must have checked IsInlineObject.
std::string InlineObject(const Json& v) {
    const auto it = v.begin();
    // Appended piece by piece: g++ 12 sees a false overlap in "literal" + std::string&& (-Werror=restrict).
    std::string out = "{";
    out += Scalar(Json(it.key()));
    out += ": ";
    out += Scalar(it.value());
    out += '}';
    return out;
}

// A single-key {"ref": ...} or {"asset": ...}: written on one line like a value.
bool IsInlineObject(const Json& v) {
    // The size test must come first: begin() of an empty object can't be dereferenced.
    if (!v.is_object() || v.size() != 1) return false;
    const auto it = v.begin();
    return (it.key() == "ref" || it.key() == "asset") && it.value().is_string();
}

constexpr size_t kLineWidth = 100;

// `indent` belongs to the line the value starts on and places the closing bracket; `column` is
// where the value itself starts and serves only the width test. Under a top-level key "a", the pad
// is 4 and the head 5 characters, so column is 9 and an array of up to 91 characters stays on one
// line.
void PrintValue(const Json& v, int indent, size_t column, std::string& out) {
    const std::string pad(static_cast<size_t>(indent + 4), ' ');
    if (v.is_array()) {
        if (v.empty()) {
            out += "[]";
            return;
        }
        // A nested array, even an empty one, or any object other than a ref/asset one forces one
        // element per line.
        bool scalars = true;
        for (const Json& e : v) scalars = scalars && (IsScalar(e) || IsInlineObject(e));
        if (scalars) {
            std::string line = "[";
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) line += ", ";
                line += IsInlineObject(v[i]) ? InlineObject(v[i]) : Scalar(v[i]);
            }
            line += "]";
            // A comma added by the caller isn't counted, so a line can reach 101 characters.
            if (column + line.size() <= kLineWidth) {
                out += line;
                return;
            }
        }
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            PrintValue(v[i], indent + 4, pad.size(), out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out.append(static_cast<size_t>(indent), ' ');
        out += "]";
        return;
    }
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        if (IsInlineObject(v)) {
            out += InlineObject(v);
            return;
        }
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, value] : v.items()) {
            // Built before the value is printed because its length moves the column at which the
            // value starts.
            const std::string head = Scalar(Json(key)) + ": ";
            out += pad;
            out += head;
            PrintValue(value, indent + 4, pad.size() + head.size(), out);
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out.append(static_cast<size_t>(indent), ' ');
        out += "}";
        return;
    }
    out += Scalar(v);
}

}  // namespace

std::string Print(const Json& value) {
    std::string out;
    PrintValue(value, 0, 0, out);
    out += "\n";
    return out;
}

// For 0.1f the shortest text is "0.1", and the double read back from it prints as 0.1; widening
// the float directly would print 0.10000000149011612. NaN, which JSON can't express, becomes 0.
Json FloatValue(float value) {
    if (std::isnan(value)) value = 0.f;
    if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    if (value == 0.f) value = 0.f;  // no "-0.0" in files
    char buffer[48];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = '\0';
    // The double nearest the float's shortest decimal prints as that same decimal. Should that double
    // ever round to another float on the way back, the float's own value (exact in a double) is written.
    const double shortest = std::strtod(buffer, nullptr);
    return Json(static_cast<float>(shortest) == value ? shortest : static_cast<double>(value));
}

const char* KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "a value";
    }
}

bool ToFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Checked while still a double, since converting an out-of-range value such as 1e39 to float
    // is undefined.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

bool ToInt(const Json& value, int& out) {
    // Must precede the signed test: is_number_integer() is also true for unsigned values, and
    // reading 18446744073709551615 as int64_t would give -1.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    // JSON has one kind of number: 3.0 written by a person or another tool is the integer 3.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // NaN fails the trunc comparison and infinities fail the range tests, so the cast below
        // only sees whole numbers that fit.
        if (d != std::trunc(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

std::string Quote(std::string_view text) {
    return Scalar(Json(std::string(text)));
}

}  // namespace ks::json
