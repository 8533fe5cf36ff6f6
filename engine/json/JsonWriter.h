#pragma once
// JsonWriter: JSON text written as it goes, without building a tree, in exactly the layout of
// json::Print (the same bytes for the same document), into a buffer the writer keeps.
// Design notes:
// - For files written again and again while the game runs: once the buffer and the writer's scratch
//   have grown to a document's size, writing a document of that size again allocates nothing.
// - Scalars are spelled by the JSON library's own serializer (kept, with a kept string value for the
//   text), so numbers and string escapes are those of Print byte for byte; the layout (indentation,
//   short arrays on one line) is this writer's.
// - The caller says which arrays may go on one line (BeginArray(true)): those whose elements are all
//   scalars or InlineObjects, as Print decides from the tree. Such an array is written on one line and
//   broken into one element a line at its end when it is wider than Print's line width.
// - No JSON library types here, so callers do not compile the library.

#include <cstdint>
#include <memory>
#include <string_view>

namespace ks::json {

class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Starts a new document; the previous text is dropped, its storage kept.
    void Begin();
    // Ends the document (Print's final newline); the text stays valid until the next Begin.
    std::string_view End();

    void BeginObject();
    // The next member's key; its value follows.
    void Key(std::string_view key);
    void EndObject();
    // flat: every element will be a scalar or an InlineObject, so the array goes on one line if it fits.
    void BeginArray(bool flat);
    void EndArray();

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    // As json::FloatValue spells it: the shortest exact form, -0 as 0, NaN as 0, infinities clamped.
    void Float(float value);
    void String(std::string_view value);
    // {"key": "text"} on one line, as Print writes a lone {"ref"} or {"asset"}.
    void InlineObject(std::string_view key, std::string_view text);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ks::json
