#pragma once
// Internal: whole-text readers and writers of records and data assets (no JSON types here, so callers
// do not compile the JSON library).

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/TypeRegistry.h"

namespace ks::detail {

enum class JsonMode { Asset, Record };

// A record with every field (record mode), through the JSON tree and json::Print; RecordJson streams
// the same bytes without the tree.
std::string WriteRecordText(const TypeInfo& type, const void* record);
// Reads a record into a fresh value, then moves it into out (out untouched on error).
bool ReadRecordText(const TypeInfo& type, std::string_view text, void* out, JsonMode mode,
                    const std::string& file, AssetError& error);
// Reads {"type", "fields"}; expected may be null (any registered data asset type).
bool ReadDataAssetText(std::string_view text, const std::string& file, const TypeInfo* expected,
                       std::shared_ptr<void>& out, const TypeInfo*& type, AssetError& error);
std::string WriteDataAssetText(const void* data, const TypeInfo& type);
// The "type" of a data asset file, without building it; false when it has none. The parsed tree is kept
// for a read of the same file and text that follows (ForgetPeekedTrees drops them).
bool PeekDataType(std::string_view text, const std::string& file, std::string& typeName);
void ForgetPeekedTrees();
// Where two JSON texts differ in content (key order and number spelling aside): "" when they agree,
// else a JSON pointer such as "/children/0/name" ("/" for a text that does not parse).
std::string ContentDifference(std::string_view a, std::string_view b);
// A string quoted as JSON, for messages.
std::string QuoteJson(std::string_view text);

}  // namespace ks::detail
