#pragma once
// Internal: field values to and from JSON, driven by ValueType and TypeInfo.
// Design notes:
// - Asset mode is the asset format: unknown keys are errors, enumerations by name, references recorded
//   for the resolve pass, fields equal to their default left out when writing.
// - Record mode is the plain-record format: extra keys ignored, enumerations as integers, references
//   null, every field written.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/Presence.h"
#include "engine/assets/detail/RecordText.h"
#include "engine/json/Json.h"

namespace ks::detail {

using json::Json;

// A {"ref": path} read before its target exists; resolved after the whole file is built.
struct PendingRef {
    const ValueType* type;
    void* value;
    std::string path;
    std::string jsonPath;
};

struct ReadContext {
    JsonMode mode = JsonMode::Asset;
    std::string file;
    std::string jsonPath;
    AssetError* error = nullptr;              // never null while reading
    std::vector<PendingRef>* refs = nullptr;  // null: no objects to refer to (data assets)
    // When set, every field key read is recorded here as its path from presentFrom on (with the Euler
    // spelling of quaternion fields).
    Presence* present = nullptr;
    size_t presentFrom = 0;

    bool Fail(std::string expected) {
        *error = {file, jsonPath, std::move(expected)};
        return false;
    }
};

// Appends ".key" or "[index]" to the context's JSON path for its lifetime.
class PathScope {
public:
    PathScope(ReadContext& ctx, std::string_view key) : ctx_(ctx), length_(ctx.jsonPath.size()) {
        if (!ctx.jsonPath.empty()) ctx.jsonPath += '.';
        ctx.jsonPath += key;
    }
    PathScope(ReadContext& ctx, size_t index) : ctx_(ctx), length_(ctx.jsonPath.size()) {
        ctx.jsonPath += '[';
        ctx.jsonPath += std::to_string(index);
        ctx.jsonPath += ']';
    }
    ~PathScope() { ctx_.jsonPath.resize(length_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& ctx_;
    size_t length_;
};

bool ReadValue(const ValueType& type, const Json& value, void* out, ReadContext& ctx);
// Reads the keys of object into owner's fields, skipping the reserved keys.
bool ReadFields(const TypeInfo& type, const Json& object, void* owner, ReadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});

// Names the target of a reference relative to the file being written (nullopt: outside it).
struct RefNamer {
    virtual ~RefNamer() = default;
    virtual std::optional<std::string> PathOf(const GameObject& target) const = 0;
};

struct WriteContext {
    JsonMode mode = JsonMode::Asset;
    const RefNamer* namer = nullptr;
};

// What a file spelled out (see Presence.h) and the path of the value being written inside its owner.
struct WritePresence {
    const Presence* spelled = nullptr;
    std::string path;
};

// Every part of the value.
Json FullValue(const ValueType& type, const void* value, const WriteContext& ctx);
// The value as written against base (its default; null for a fresh default).
Json WrittenValue(const ValueType& type, const void* value, const void* base, const WriteContext& ctx,
                  const WriteContext& baseCtx, WritePresence* presence = nullptr);
// Adds owner's fields to out: in asset mode only those that differ from base's (base must be given) or
// that the file spelled out (presence).
void WriteFields(const TypeInfo& type, const void* owner, const void* base, Json& out,
                 const WriteContext& ctx, const WriteContext& baseCtx, WritePresence* presence = nullptr);

}  // namespace ks::detail
