// Field values to and from JSON (see Values.h for the two modes).
#include <charconv>
#include <cmath>

#include "engine/assets/detail/AssetFiles.h"
#include "engine/assets/detail/Values.h"

namespace ks::detail {
namespace {

using json::Quote;

// The length must match exactly, which is how ReadRotation tells Euler angles from a quaternion.
// On failure the first elements of out may already be overwritten, so callers read into a local
// array and build their value only after success.
bool ReadNumbers(const Json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!json::ToFloat(value[i], out[i])) return false;
    return true;
}

constexpr const char* kFloatRange = "expected a number within float range (magnitude at most 3.4e38), got ";

// An element of [x, y, z] too large for a float, named at its own place (true when there is none).
bool FailOutOfFloatRange(const Json& value, ReadContext& ctx) {
    float ignored = 0.f;
    // With [1, 1e39, 0] the error is reported at element 1 instead of at the whole array. Elements
    // that are not numbers are passed over and left to the caller's own message.
    for (size_t i = 0; value.is_array() && i < value.size(); ++i)
        if (value[i].is_number() && !json::ToFloat(value[i], ignored)) {
            PathScope scope(ctx, i);
            return ctx.Fail(kFloatRange + value[i].dump());
        }
    return true;
}

// Fails with `expected`, or with the range of the number that is too large when that is the fault.
bool FailNumbers(const Json& value, ReadContext& ctx, const char* expected) {
    if (!FailOutOfFloatRange(value, ctx)) return false;
    return ctx.Fail(expected);
}

std::string EnumNames(const EnumInfo& info) {
    std::string names;
    for (const auto& [name, v] : info.values) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Any integer is accepted, even one that has no name in the enumeration. FullValue writes such
// values as their number, so they must read back.
bool ReadEnum(const ValueType& type, const Json& value, void* out, ReadContext& ctx) {
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(*type.cppType);
    if (!info) return ctx.Fail("expected a registered enumeration for this field");
    int integer = 0;
    if (value.is_string() && info->ValueOf(value.get_ref<const std::string&>(), integer)) {
        type.setEnum(out, integer);
        return true;
    }
    if (json::ToInt(value, integer)) {
        type.setEnum(out, integer);
        return true;
    }
    std::string expected =
        "expected one of the " + info->name + " names (" + EnumNames(*info) + ") or an integer";
    if (value.is_string()) expected += ", got " + Quote(value.get_ref<const std::string&>());
    return ctx.Fail(std::move(expected));
}

// Settles only null at once. A {"ref": ...} leaves the field untouched and queues its type,
// address, text and JSON path in ctx.refs for a later step. The address must stay valid until
// then, so the owner may not move and its lists may not be resized in between.
bool ReadRef(const ValueType& type, const Json& value, void* out, ReadContext& ctx) {
    if (value.is_null()) {
        type.setRef(out, nullptr);
        return true;
    }
    if (ctx.mode == JsonMode::Record) return ctx.Fail("expected null (a record holds no object references)");
    const bool isRef =
        value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string();
    if (!isRef) return ctx.Fail("expected a reference {\"ref\": ...}");
    if (!ctx.refs) return ctx.Fail("expected null (a data asset has no objects to refer to)");
    ctx.refs->push_back({&type, out, value["ref"].get<std::string>(), ctx.jsonPath});
    return true;
}

bool ReadAssetRef(const ValueType& type, const Json& value, void* out, ReadContext& ctx) {
    if (value.is_null()) {
        type.setPath(out, "");
        return true;
    }
    const bool isAsset =
        value.is_object() && value.size() == 1 && value.contains("asset") && value["asset"].is_string();
    if (!isAsset) return ctx.Fail("expected an asset reference {\"asset\": ...}");
    const std::string& path = value["asset"].get_ref<const std::string&>();
    if (!IsAssetPath(path))
        return ctx.Fail("expected an asset path inside the asset folder, got " + Quote(path));
    // In Record mode the path has to be well formed but is not checked for a matching asset; in
    // Asset mode a path that does not resolve to the target type fails the read.
    if (ctx.mode == JsonMode::Asset) {
        std::string expected;
        if (!CheckAssetRef(*type.targetType, path, expected)) return ctx.Fail(std::move(expected));
    }
    type.setPath(out, path);
    return true;
}

bool ReadList(const ValueType& type, const Json& value, void* out, ReadContext& ctx) {
    if (!value.is_array()) return ctx.Fail("expected an array");
    // The list gets its full size before any element is read. Growing it element by element could
    // reallocate it and break the addresses that ReadRef has already queued.
    type.resize(out, value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        PathScope scope(ctx, i);
        // A std::vector<bool> has no element address to hand to ReadValue, so its bits are read
        // here.
        if (type.setBit) {
            if (!value[i].is_boolean()) return ctx.Fail("expected true or false");
            type.setBit(out, i, value[i].get<bool>());
        } else if (!ReadValue(*type.element, value[i], type.at(out, i), ctx)) {
            return false;
        }
    }
    return true;
}

constexpr const char* kRotationForms = "expected a rotation [x, y, z, w] or Euler angles [x, y, z]";

// Exact [x, y, z, w] as the writer prints it, or Euler degrees [x, y, z] for hand authoring.
bool ReadRotation(const Json& value, Quaternion& out, ReadContext& ctx) {
    float v[4];
    // Three numbers are Euler angles. Besides the converted rotation, the angles themselves are
    // kept under the field's path when presence is recorded, so that WrittenValue can print them
    // again as they were spelled.
    if (ReadNumbers(value, v, 3)) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
        if (ctx.present && ctx.jsonPath.size() > ctx.presentFrom)
            ctx.present->eulers[ctx.jsonPath.substr(ctx.presentFrom)] = Vector3(v[0], v[1], v[2]);
        return true;
    }
    if (!ReadNumbers(value, v, 4)) return FailNumbers(value, ctx, kRotationForms);
    const double length = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                                    static_cast<double>(v[2]) * v[2] + static_cast<double>(v[3]) * v[3]);
    // The tolerance lets rounded hand-written numbers through: [0, 0, 0, 1.0005] is off by 0.0005
    // and passes, while [0, 0, 0, 1.01] is off by 0.01 and fails. The sum is taken in double so
    // that large components do not overflow.
    if (std::fabs(length - 1.0) > 1e-3)
        return ctx.Fail("expected a rotation [x, y, z, w] of unit length (or Euler angles [x, y, z])");
    out = Quaternion(v[0], v[1], v[2], v[3]);
    return true;
}

// An integer mask, or a list of layers by name (or by number for unnamed layers).
bool ReadLayerMask(const Json& value, LayerMask& out, ReadContext& ctx) {
    int mask = 0;
    if (json::ToInt(value, mask)) {
        out = mask;
        return true;
    }
    if (!value.is_array()) return ctx.Fail("expected a list of layer names or an integer mask");
    // Each layer sets one bit, so layers 0 and 3 give 1 | 8 = 9, and naming a layer twice changes
    // nothing. The bits are gathered unsigned because layer 31 would shift into the sign bit of an
    // int.
    unsigned bits = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        PathScope scope(ctx, i);
        int layer = -1;
        if (value[i].is_string())
            layer = Layers::NameToLayer(value[i].get_ref<const std::string&>());
        else if (json::ToInt(value[i], layer) && (layer < 0 || layer >= Layers::kCount))
            layer = -1;
        // An unknown name and a number outside the layer range both end up negative and share this
        // error.
        if (layer < 0)
            return ctx.Fail("expected a layer name of the project settings or a layer number 0 to 31" +
                            (value[i].is_string() ? ", got " + Quote(value[i].get_ref<const std::string&>())
                                                  : std::string()));
        bits |= 1u << layer;
    }
    out = static_cast<int>(bits);
    return true;
}

}  // namespace

// Dispatches on the kind and recurses through ReadList and ReadFields for nested values. A failed
// read can leave out partly written, for example a list already resized with only its first
// elements filled, so a caller that must keep its old value reads into a fresh object, as
// ReadRecordText does.
bool ReadValue(const ValueType& type, const Json& value, void* out, ReadContext& ctx) {
    switch (type.kind) {
        case ValueKind::Bool:
            if (!value.is_boolean()) return ctx.Fail("expected true or false");
            *static_cast<bool*>(out) = value.get<bool>();
            return true;
        case ValueKind::Int:
            if (!json::ToInt(value, *static_cast<int*>(out))) return ctx.Fail("expected an integer");
            return true;
        case ValueKind::Float:
            if (json::ToFloat(value, *static_cast<float*>(out))) return true;
            return ctx.Fail(value.is_number() ? kFloatRange + value.dump() : "expected a number");
        case ValueKind::String:
            if (!value.is_string()) return ctx.Fail("expected a string");
            *static_cast<std::string*>(out) = value.get<std::string>();
            return true;
        case ValueKind::Enum:
            return ReadEnum(type, value, out, ctx);
        case ValueKind::Vector2: {
            float v[2];
            if (!ReadNumbers(value, v, 2)) return FailNumbers(value, ctx, "expected [x, y]");
            *static_cast<Vector2*>(out) = {v[0], v[1]};
            return true;
        }
        case ValueKind::Vector2Int: {
            int v[2];
            if (!value.is_array() || value.size() != 2 || !json::ToInt(value[0], v[0]) ||
                !json::ToInt(value[1], v[1]))
                return ctx.Fail("expected [x, y] of integers");
            *static_cast<Vector2Int*>(out) = {v[0], v[1]};
            return true;
        }
        case ValueKind::Vector3: {
            float v[3];
            if (!ReadNumbers(value, v, 3)) return FailNumbers(value, ctx, "expected [x, y, z]");
            *static_cast<Vector3*>(out) = {v[0], v[1], v[2]};
            return true;
        }
        case ValueKind::Color: {
            float v[4];
            if (!ReadNumbers(value, v, 4)) return FailNumbers(value, ctx, "expected [r, g, b, a]");
            *static_cast<Color*>(out) = {v[0], v[1], v[2], v[3]};
            return true;
        }
        case ValueKind::Rotation:
            return ReadRotation(value, *static_cast<Quaternion*>(out), ctx);
        case ValueKind::LayerMask:
            return ReadLayerMask(value, *static_cast<LayerMask*>(out), ctx);
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef:
            return ReadRef(type, value, out, ctx);
        case ValueKind::AssetRef:
            return ReadAssetRef(type, value, out, ctx);
        case ValueKind::Record: {
            const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
            // Component types are refused because their fields are reached from a Component
            // pointer, while out points at a plain record.
            if (!info || info->IsComponent())
                return ctx.Fail("expected a registered record type for this field");
            if (!value.is_object()) return ctx.Fail("expected an object (" + info->name + ")");
            return ReadFields(*info, value, out, ctx);
        }
        case ValueKind::List:
            return ReadList(type, value, out, ctx);
    }
    return ctx.Fail("expected a supported value");
}

namespace {

// Shortest decimal form of a range end ("0.001", "10000").
std::string Number(double value) {
    // The shortest form of a double takes at most 24 characters, such as -1.7976931348623157e+308,
    // so the conversion cannot run out of room and its error code needs no test.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Needs a field with a range. For an int field with the range 1 to 10 and the value 12 the text is
// "expected an integer from 1 to 10, got 12".
bool FailRange(const FieldInfo& field, const Json& value, ReadContext& ctx) {
    const char* what = field.type->kind == ValueKind::Int ? "an integer" : "a number";
    return ctx.Fail(std::string("expected ") + what + " from " + Number(field.range->min) + " to " +
                    Number(field.range->max) + ", got " + value.dump());
}

}  // namespace

// Walks the keys of the JSON object, not the fields of the type, so a field without a key keeps
// the value the owner already has. That is why callers pass an owner holding the defaults they
// want. Reserved keys are skipped before any lookup; they are the caller's to read. Stops at the
// first error, with the earlier fields already set.
bool ReadFields(const TypeInfo& type, const Json& object, void* owner, ReadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    for (const auto& [key, value] : object.items()) {
        bool skip = false;
        for (std::string_view r : reserved) skip = skip || key == r;
        if (skip) continue;
        PathScope scope(ctx, key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            // Record text may carry keys the type does not have and still read; in asset text an
            // unknown key is an error, which catches misspelled fields.
            if (ctx.mode == JsonMode::Record) continue;
            return ctx.Fail("expected a field of " + type.name);
        }
        // Remembers that the file spelled this field, by its path below presentFrom, so that
        // WriteFields keeps it even when it equals the default.
        if (ctx.present && ctx.jsonPath.size() > ctx.presentFrom)
            ctx.present->keys.insert(ctx.jsonPath.substr(ctx.presentFrom));
        // Tested on the JSON number as a double, before it is narrowed to a float. A value that is
        // not a number goes on to ReadValue, which reports the wrong type.
        if (field->range && value.is_number() && !field->range->Contains(value.get<double>()))
            return FailRange(*field, value, ctx);
        if (!ReadValue(*field->type, value, field->Get(owner), ctx)) return false;
    }
    return true;
}

namespace {

// Exact components, so a pose reads back bit for bit.
Json QuaternionValue(const Quaternion& q) {
    return Json::array(
        {json::FloatValue(q.x), json::FloatValue(q.y), json::FloatValue(q.z), json::FloatValue(q.w)});
}

// The names of the layers in the mask; a mask with a layer that has no name stays an integer.
Json LayerMaskValue(LayerMask mask) {
    Json names = Json::array();
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if (!mask.Contains(layer)) continue;
        const std::string& name = Layers::LayerToName(layer);
        // One unnamed layer makes the whole mask an integer and drops the names gathered so far,
        // since a list of names alone would lose that layer. ReadLayerMask accepts either form.
        if (name.empty()) return mask.value;
        names.push_back(name);
    }
    return names;
}

Json RefValue(const ValueType& type, const void* value, const WriteContext& ctx) {
    Object* target = type.getRef(value);
    // Record text never names objects, and without a namer no path can be found, so both write
    // null. ReadRef accepts null in either mode.
    if (!target || ctx.mode == JsonMode::Record || !ctx.namer) return nullptr;
    // What gets written is the path of the object, also when the target is one of its components.
    // Which component is meant has to follow from the field's type, whose findOn looks it up on
    // the object.
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    if (!object)
        if (const auto* component = dynamic_cast<const Component*>(target)) object = &component->gameObject();
    if (!object) return nullptr;
    std::optional<std::string> path = ctx.namer->PathOf(*object);
    if (!path) return nullptr;
    return Json{{"ref", *path}};
}

}  // namespace

// Writes the whole value with nothing left out, defaults included. WriteFields also relies on it
// to compare two values, so the same value in the same context must give equal JSON each time.
Json FullValue(const ValueType& type, const void* value, const WriteContext& ctx) {
    switch (type.kind) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(value);
        case ValueKind::Int:
            return *static_cast<const int*>(value);
        case ValueKind::Float:
            return json::FloatValue(*static_cast<const float*>(value));
        case ValueKind::String:
            return *static_cast<const std::string*>(value);
        case ValueKind::Enum: {
            const int integer = type.getEnum(value);
            // Asset text prefers the name; record text takes the integer. A value without a name
            // falls through to the integer, which ReadEnum takes back.
            if (ctx.mode == JsonMode::Asset)
                if (const EnumInfo* info = TypeRegistry::Instance().FindEnum(*type.cppType))
                    if (const std::string* name = info->NameOf(integer)) return *name;
            return integer;
        }
        case ValueKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return Json::array({json::FloatValue(v.x), json::FloatValue(v.y)});
        }
        case ValueKind::Vector2Int: {
            const auto& v = *static_cast<const Vector2Int*>(value);
            return Json::array({v.x, v.y});
        }
        case ValueKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            return Json::array({json::FloatValue(v.x), json::FloatValue(v.y), json::FloatValue(v.z)});
        }
        case ValueKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            return Json::array(
                {json::FloatValue(c.r), json::FloatValue(c.g), json::FloatValue(c.b), json::FloatValue(c.a)});
        }
        case ValueKind::Rotation:
            return QuaternionValue(*static_cast<const Quaternion*>(value));
        case ValueKind::LayerMask:
            return ctx.mode == JsonMode::Asset ? LayerMaskValue(*static_cast<const LayerMask*>(value))
                                               : Json(static_cast<const LayerMask*>(value)->value);
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef:
            return RefValue(type, value, ctx);
        case ValueKind::AssetRef: {
            const std::string& path = type.getPath(value);
            // A reference without a path becomes null, the form ReadAssetRef reads as no asset.
            if (path.empty()) return nullptr;
            return Json{{"asset", path}};
        }
        case ValueKind::Record: {
            Json out = Json::object();
            const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
            if (!info || info->IsComponent()) return out;
            for (const FieldInfo& f : info->fields) out[f.name] = FullValue(*f.type, f.Get(value), ctx);
            return out;
        }
        case ValueKind::List: {
            Json out = Json::array();
            const size_t n = type.size(value);
            for (size_t i = 0; i < n; ++i) {
                // A bit list has no element addresses, so At would call a null function pointer.
                if (type.getBit)
                    out.push_back(type.getBit(value, i));
                else
                    out.push_back(FullValue(*type.element, type.At(value, i), ctx));
            }
            return out;
        }
    }
    return nullptr;
}

// Like FullValue, but records nested in asset text are cut down to the fields that differ from
// base or that the file spelled. base may be null, in which case a record is compared with a fresh
// default. Values that are not records or lists are written in full, and Record mode leaves
// nothing out.
Json WrittenValue(const ValueType& type, const void* value, const void* base, const WriteContext& ctx,
                  const WriteContext& baseCtx, WritePresence* presence) {
    if (ctx.mode == JsonMode::Record) return FullValue(type, value, ctx);
    if (type.kind == ValueKind::Rotation && presence && presence->spelled) {
        // Euler angles as the file spelled them, while they are still this very rotation.
        const auto& eulers = presence->spelled->eulers;
        if (auto it = eulers.find(presence->path); it != eulers.end()) {
            const Quaternion& q = *static_cast<const Quaternion*>(value);
            // The stored angles are converted again and must match in all four components. A
            // rotation changed since loading fails the test and is written as its exact quaternion
            // further down.
            const Quaternion authored = Quaternion::Euler(it->second);
            if (authored.x == q.x && authored.y == q.y && authored.z == q.z && authored.w == q.w)
                return Json::array({json::FloatValue(it->second.x), json::FloatValue(it->second.y),
                                    json::FloatValue(it->second.z)});
        }
    }
    if (type.kind == ValueKind::Record) {
        const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
        if (!info || info->IsComponent()) return Json::object();
        std::shared_ptr<void> fresh;
        // Covers list elements, which arrive without a base. fresh has to outlive the WriteFields
        // call because base points into it.
        if (!base) {
            fresh = info->make();
            base = fresh.get();
        }
        Json out = Json::object();
        // A fresh default belongs to no other hierarchy, so it is compared in the writer's own
        // context; a base handed in by the caller keeps the context that can name its objects.
        WriteFields(*info, value, base, out, ctx, base == fresh.get() ? ctx : baseCtx, presence);
        return out;
    }
    // Every element is written, since leaving one out would shift the rest, but a record element
    // still omits its default fields. Bit lists go to FullValue instead.
    if (type.kind == ValueKind::List && !type.getBit) {
        // List elements are compared with a fresh element, as the reader fills new elements from one.
        Json out = Json::array();
        const size_t n = type.size(value);
        for (size_t i = 0; i < n; ++i) {
            // The path is one shared string that grows on the way down, so it is cut back to this
            // length after each element. Without that the next element's lookups in the spelled
            // keys would miss.
            const size_t length = presence ? presence->path.size() : 0;
            if (presence) {
                presence->path += '[';
                presence->path += std::to_string(i);
                presence->path += ']';
            }
            out.push_back(WrittenValue(*type.element, type.At(value, i), nullptr, ctx, ctx, presence));
            if (presence) presence->path.resize(length);
        }
        return out;
    }
    return FullValue(type, value, ctx);
}

// In Record mode or without a base each field is written. Otherwise a field is left out when it
// equals its base and the file did not spell it, so reading the result gives the same values only
// on top of an equal base.
void WriteFields(const TypeInfo& type, const void* owner, const void* base, Json& out,
                 const WriteContext& ctx, const WriteContext& baseCtx, WritePresence* presence) {
    for (const FieldInfo& f : type.fields) {
        const void* value = f.Get(owner);
        if (ctx.mode == JsonMode::Record || !base) {
            out[f.name] = FullValue(*f.type, value, ctx);
            continue;
        }
        const size_t length = presence ? presence->path.size() : 0;
        // Builds the path in the form the reader recorded. A field "count" in the third element of
        // "waves" goes from "waves" to "waves[2]" to "waves[2].count"; the first name gets no
        // leading dot.
        if (presence) presence->path += (length ? "." : "") + f.name;
        const bool spelled = presence && presence->spelled && presence->spelled->keys.count(presence->path);
        const void* baseValue = f.Get(base);
        // Compares the JSON forms and not the memory, each side in its own context. Two references
        // to different objects thus count as equal when both are written with the same path, as
        // for a copy and its source that each point at their own child "Muzzle".
        if (spelled || FullValue(*f.type, value, ctx) != FullValue(*f.type, baseValue, baseCtx))
            out[f.name] = WrittenValue(*f.type, value, baseValue, ctx, baseCtx, presence);
        if (presence) presence->path.resize(length);
    }
}

// Passes neither a base nor a namer, so every field appears and object references come out as
// null.
std::string WriteRecordText(const TypeInfo& type, const void* record) {
    Json out = Json::object();
    WriteContext ctx{JsonMode::Record, nullptr};
    WriteFields(type, record, nullptr, out, ctx, ctx);
    return json::Print(out);
}

// Needs a record or data asset type, since component types have no make or moveAssign. On failure
// error is filled in and out stays as it was.
bool ReadRecordText(const TypeInfo& type, std::string_view text, void* out, JsonMode mode,
                    const std::string& file, AssetError& error) {
    Json root;
    std::string syntax, where;
    if (!json::Parse(text, root, syntax, &where)) {
        error = {file, where, syntax};
        return false;
    }
    ReadContext ctx;
    ctx.mode = mode;
    ctx.file = file;
    ctx.error = &error;
    if (!root.is_object()) return ctx.Fail("expected an object (" + type.name + ")");
    // Reading into a fresh value keeps a failed read away from out. It also means that a field
    // missing from the text ends up at its default, not at the value out had before.
    std::shared_ptr<void> fresh = type.make();
    if (!ReadFields(type, root, fresh.get(), ctx)) return false;
    type.moveAssign(out, fresh.get());
    return true;
}

namespace {

// The trees of data asset texts PeekDataType parsed, by file: a reference check peeks at a data asset's
// type, and the load that usually follows reads the same text whole; a large asset (an animation set)
// need not be parsed twice. A read of the same file and text takes its tree; the oldest go past a few.
struct PeekedTree {
    std::string file;
    std::string text;
    Json root;
};
// Bounds the memory held by trees that were peeked at but never loaded: with 16 kept, the next new
// file pushes out the oldest.
constexpr size_t kPeekedTrees = 16;

std::vector<PeekedTree>& Peeked() {
    static std::vector<PeekedTree> peeked;
    return peeked;
}

// Hands a tree over once and removes it. When the text has changed since the peek the entry is
// stale, so it is dropped as well and the caller parses afresh.
bool TakePeekedTree(std::string_view text, const std::string& file, Json& root) {
    std::vector<PeekedTree>& peeked = Peeked();
    for (auto it = peeked.begin(); it != peeked.end(); ++it) {
        if (it->file != file) continue;
        // Compared before the erase, which invalidates the iterator. Returning right after is
        // enough because KeepPeekedTree leaves at most one entry per file.
        const bool same = it->text == text;
        if (same) root = std::move(it->root);
        peeked.erase(it);
        return same;
    }
    return false;
}

void KeepPeekedTree(std::string_view text, const std::string& file, Json&& root) {
    std::vector<PeekedTree>& peeked = Peeked();
    // The file's earlier entry goes first, so peeking again at a known file neither duplicates it
    // nor pushes out another file's tree.
    std::erase_if(peeked, [&](const PeekedTree& p) { return p.file == file; });
    if (peeked.size() >= kPeekedTrees) peeked.erase(peeked.begin());
    peeked.push_back({file, std::string(text), std::move(root)});
}

}  // namespace

void ForgetPeekedTrees() {
    // Swapping with an empty vector also releases the vector's own storage, which clear() would
    // keep.
    std::vector<PeekedTree>().swap(Peeked());
}

// Checks the outer shape, then the type name, and only then reads the fields into a fresh value of
// that type. out and presence are set on success alone, but type is assigned as soon as the name
// is looked up, so after a failure it may be null or point at the wrong type.
bool ReadDataAsset(std::string_view text, const std::string& file, const TypeInfo* expected,
                   std::shared_ptr<void>& out, const TypeInfo*& type, Presence& presence, AssetError& error) {
    Json root;
    std::string syntax, where;
    // The text is parsed only when no peeked tree matches it. A text with a syntax error never
    // gets a tree, so its error is still reported here.
    if (!TakePeekedTree(text, file, root) && !json::Parse(text, root, syntax, &where)) {
        error = {file, where, syntax};
        return false;
    }
    ReadContext ctx;
    ctx.file = file;
    ctx.error = &error;
    if (!root.is_object()) return ctx.Fail("expected a data asset {\"type\": ..., \"fields\": {...}}");
    for (const auto& [key, value] : root.items()) {
        if (key == "type" || key == "fields") continue;
        PathScope scope(ctx, key);
        return ctx.Fail("expected only \"type\" and \"fields\" in a data asset");
    }
    {
        PathScope scope(ctx, "type");
        if (!root.contains("type") || !root["type"].is_string())
            return ctx.Fail("expected a string naming a data asset type");
        const std::string& name = root["type"].get_ref<const std::string&>();
        type = TypeRegistry::Instance().Find(name);
        if (!type || type->kind != TypeKind::DataAsset)
            return ctx.Fail("expected a registered data asset type, got " + Quote(name));
        // A null expected accepts any data asset type. Otherwise the type must be the very one
        // asked for; a type derived from it is refused.
        if (expected && type != expected)
            return ctx.Fail("expected a " + expected->name + " asset, got " + Quote(name));
    }
    // Starts from the defaults, so an asset without "fields" is valid and keeps them all.
    std::shared_ptr<void> value = type->make();
    Presence spelled;
    if (root.contains("fields")) {
        PathScope scope(ctx, "fields");
        if (!root["fields"].is_object()) return ctx.Fail("expected an object of fields");
        ctx.present = &spelled;
        // The extra 1 steps over the separator after "fields", so that recorded paths begin with
        // the field's own name, as the paths WriteFields builds do.
        ctx.presentFrom = ctx.jsonPath.size() + 1;
        if (!ReadFields(*type, root["fields"], value.get(), ctx)) return false;
    }
    out = std::move(value);
    presence = std::move(spelled);
    return true;
}

bool ReadDataAssetText(std::string_view text, const std::string& file, const TypeInfo* expected,
                       std::shared_ptr<void>& out, const TypeInfo*& type, AssetError& error) {
    Presence ignored;
    return ReadDataAsset(text, file, expected, out, type, ignored, error);
}

// Writes only fields that differ from a fresh default or that spelled lists, so a file keeps the
// defaults its author wrote out. With a null spelled, only the differences remain. "fields" is
// written even when it is empty.
std::string WriteDataAsset(const void* data, const TypeInfo& type, const Presence* spelled) {
    Json out = Json::object();
    out["type"] = type.name;
    Json fields = Json::object();
    std::shared_ptr<void> fresh = type.make();
    WriteContext ctx{JsonMode::Asset, nullptr};
    WritePresence presence{spelled, ""};
    WriteFields(type, data, fresh.get(), fields, ctx, ctx, &presence);
    out["fields"] = std::move(fields);
    return json::Print(out);
}

std::string WriteDataAssetText(const void* data, const TypeInfo& type) {
    return WriteDataAsset(data, type, CachedDataPresence(data));
}

std::string QuoteJson(std::string_view text) {
    return json::Quote(text);
}

std::string ContentDifference(std::string_view a, std::string_view b) {
    // Unordered objects: the content, not the key order, is compared.
    nlohmann::json left, right;
    // Text that does not parse counts as different at the root instead of letting the exception
    // out.
    try {
        left = nlohmann::json::parse(a.begin(), a.end());
        right = nlohmann::json::parse(b.begin(), b.end());
    } catch (const std::exception&) {
        return "/";
    }
    if (left == right) return "";
    // The diff is a list of patch steps whose paths are JSON pointers, and only the first is
    // reported: {"a": 1} against {"a": 2} gives "/a".
    const nlohmann::json patch = nlohmann::json::diff(left, right);
    if (patch.empty() || !patch[0].contains("path")) return "/";
    const std::string path = patch[0]["path"].get<std::string>();
    // The pointer to the root itself is empty, so "/" stands for a difference there.
    return path.empty() ? "/" : path;
}

// Returns false without an error message when the text does not parse or has no type string; the
// full read reports the fault. Any tree that parses is kept, even one without a type, so that
// ReadDataAsset need not parse it again.
bool PeekDataType(std::string_view text, const std::string& file, std::string& typeName) {
    Json root;
    std::string syntax;
    if (!json::Parse(text, root, syntax)) return false;
    // Looking up through a const reference cannot insert a missing key into the tree that is about
    // to be kept. The type name must be copied out before root is moved away below.
    const Json& tree = root;
    const bool typed = tree.is_object() && tree.contains("type") && tree["type"].is_string();
    if (typed) typeName = tree["type"].get<std::string>();
    KeepPeekedTree(text, file, std::move(root));
    return typed;
}

}  // namespace ks::detail
