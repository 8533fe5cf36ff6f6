#pragma once
// Json: the one place that includes the JSON library, with the text helpers every engine reader and
// writer shares (the asset files, prefs.json). Engine modules only: game code reads and writes JSON
// through RecordJson and the asset loaders, and the library is slow to compile, so few files include it.
// Design notes:
// - ordered_json keeps keys in file order, so the first error reported is the first one in the file and
//   written files keep declaration order.
// - Parsing rejects documents nested deeper than kMaxDepth, so no later recursive walk can overflow.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ks::json {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 128;

// Parses text; false with "expected valid JSON (...)" in error.
bool Parse(std::string_view text, Json& out, std::string& error);
// Canonical layout: 4-space indentation, short scalar arrays and {"ref"}/{"asset"} objects on one line.
std::string Print(const Json& value);
// A float as the JSON number that prints in its shortest exact form (-0 as 0, infinities clamped).
Json FloatValue(float value);
// "a string", "an array", ... for messages.
const char* KindName(const Json& value);
// The value as a float when it is a number within float range.
bool ToFloat(const Json& value, float& out);
// The value as an int when it is a whole number within int range (3 or 3.0, not 3.5).
bool ToInt(const Json& value, int& out);
// A string quoted as JSON for messages ("\"Foo\"").
std::string Quote(std::string_view text);

}  // namespace ks::json
