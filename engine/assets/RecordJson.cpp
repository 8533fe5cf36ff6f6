/*
 * Reads a record through detail::ReadRecordText and flattens a failure into one message, led by
 * the JSON path when there is one.
 */
#include "engine/assets/RecordJson.h"

#include "engine/assets/detail/RecordText.h"

namespace ks::RecordJson {

bool ReadErased(const TypeInfo& type, std::string_view text, void* out, std::string* error) {
    AssetError e;
    if (detail::ReadRecordText(type, text, out, detail::JsonMode::Record, "", e)) return true;
    if (error) *error = e.jsonPath.empty() ? e.expected : e.jsonPath + ": " + e.expected;
    return false;
}

}  // namespace ks::RecordJson
