#pragma once
// RecordJson: plain records (registered with TypeRegistry::Record) to and from JSON text.
// Layout, used for the game's data files:
// - one JSON object per record, keys = every field in declaration order, 4-space indentation, one key a
//   line; arrays one element a line, except arrays of numbers, booleans or strings that fit on a line;
// - numbers as JSON numbers (floats in their shortest exact form, "1500.0" for whole ones), enumerations
//   as their integers, nested records as objects, vectors as arrays [x, y, z], asset references as
//   {"asset": path}, object references as null;
// - for example a GameData record of one slot:
//     {
//         "slotsData": [
//             {
//                 "emptySlot": false,
//                 "slotIndex": 0,
//                 "dragableLevel": 2,
//                 "mergableType": 0
//             }
//         ]
//     }
// Reading tolerates extra keys, fills missing ones with the defaults of a fresh record, accepts
// enumeration names as well as integers, and leaves `out` untouched on error.
// Writing streams the record into text (no JSON tree); a Writer keeps that text's storage, so a file
// saved again and again while the game runs allocates nothing once the Writer has held it once.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/TypeRegistry.h"

namespace ks::RecordJson {

// The record as text (type must be a registered record or data asset type).
std::string WriteErased(const TypeInfo& type, const void* record);

// Writes records into text it keeps: the same text as WriteErased, without allocating once its storage
// has grown to the record's size.
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The record's text, valid until the next write.
    std::string_view WriteErased(const TypeInfo& type, const void* record);

private:
    struct State;
    std::unique_ptr<State> state_;
};
// Reads text into out; false with a message ("slotsData[1].slotIndex: expected an integer") on error.
bool ReadErased(const TypeInfo& type, std::string_view text, void* out, std::string* error);

template <class T>
std::string Write(const T& record) {
    const TypeInfo* info = TypeRegistry::Instance().Find<T>();
    if (!info || info->IsComponent()) {
        Log::Error("RecordJson: the record type is not registered");
        return "{}";
    }
    return WriteErased(*info, &record);
}

template <class T>
bool Read(std::string_view text, T& out, std::string* error = nullptr) {
    const TypeInfo* info = TypeRegistry::Instance().Find<T>();
    if (!info || info->IsComponent()) {
        if (error) *error = "the record type is not registered";
        return false;
    }
    return ReadErased(*info, text, &out, error);
}

}  // namespace ks::RecordJson
