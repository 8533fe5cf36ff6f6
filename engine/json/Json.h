#pragma once
// Json: the one place that includes the JSON library, with the text helpers every engine reader and
// writer shares (the asset files, prefs.json). Engine modules only: game code reads and writes JSON
// through RecordJson and the asset loaders, and the library is slow to compile, so few files include it.
// Design notes:
// - ordered_json keeps keys in file order, so the first error reported is the first one in the file and
//   written files keep declaration order.
// - Parsing rejects documents nested deeper than kMaxDepth, so no later recursive walk can overflow,
//   and a key repeated within one object (which would otherwise let the last one win unseen).
// - Parsing is one linear pass (the library's event parser feeding our own tree builder): the depth is
//   counted on the way and repeated keys are found through a hash index once an object grows past a
//   few keys, so a 10 MB file of 100,000 keys reads in a fraction of a second.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ks::json {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 128;

// Parses text; false with "expected ..." in error and, when the fault has a place in the document, its
// JSON path in `where` ("slotsData[2].slotIndex"; else ""). out is untouched on failure.
bool Parse(std::string_view text, Json& out, std::string& error, std::string* where = nullptr);
// As Parse, but a key repeated within an object keeps its first value: each later one is left out and
// its JSON path appended to `repeated`.
bool ParseKeepingFirst(std::string_view text, Json& out, std::string& error,
                       std::vector<std::string>& repeated, std::string* where = nullptr);
// Canonical layout: 4-space indentation, short scalar arrays and {"ref"}/{"asset"} objects on one line.
// (JsonWriter.h writes the same layout without a tree.)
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
