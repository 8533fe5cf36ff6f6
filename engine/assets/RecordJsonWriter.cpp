// The record walk of RecordJson::Writer: every field of a record, in the record layout, straight into a
// json::Writer (no JSON tree). It mirrors the tree writer's record mode value for value, so the text is
// the same byte for byte (tests/engine/assets/RecordJsonWriterTest.cpp compares the two).
#include "engine/assets/RecordJson.h"
#include "engine/json/JsonWriter.h"

namespace ks::RecordJson {
namespace {

// Null for a type that is unregistered or registered as a component. Callers must handle it:
// IsFlat then answers false and WriteValue writes an empty object.
const TypeInfo* RecordInfo(const ValueType& type) {
    const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
    return info && !info->IsComponent() ? info : nullptr;
}

// A record of one string field named "ref" or "asset" prints as {"ref": "..."} on one line.
bool IsInlineRecord(const TypeInfo& info) {
    // The field count is tested first, so fields[0] exists when it is read. The String test is
    // also what lets WriteRecord cast the field to std::string.
    if (info.fields.size() != 1 || info.fields[0].type->kind != ValueKind::String) return false;
    const std::string& name = info.fields[0].name;
    return name == "ref" || name == "asset";
}

// Whether the value is written as a scalar or a one-line object, which lets an array of them share a line.
bool IsFlat(const ValueType& type) {
    // Vectors, colours and rotations count as not flat because each is written as an array of its
    // own. The default covers plain scalars, object references (null) and asset references (null
    // or a one-line object).
    switch (type.kind) {
        case ValueKind::Vector2:
        case ValueKind::Vector2Int:
        case ValueKind::Vector3:
        case ValueKind::Color:
        case ValueKind::Rotation:
        case ValueKind::List:
            return false;
        case ValueKind::Record: {
            const TypeInfo* info = RecordInfo(type);
            return info && IsInlineRecord(*info);
        }
        default:
            return true;
    }
}

// A later field of the same name replaces an earlier one's value in the tree writer, at the earlier place.
const FieldInfo* Written(const TypeInfo& type, size_t index) {
    // Null tells the caller to skip this index because the name has already been written. With
    // fields a, b, a, index 0 yields the third field, index 1 yields b and index 2 yields null, so
    // the text holds a with the last value, then b.
    const FieldInfo& field = type.fields[index];
    for (size_t i = 0; i < index; ++i)
        if (type.fields[i].name == field.name) return nullptr;
    const FieldInfo* last = &field;
    for (size_t i = index + 1; i < type.fields.size(); ++i)
        if (type.fields[i].name == field.name) last = &type.fields[i];
    return last;
}

// Declared ahead because WriteRecord and WriteValue call each other for nested records.
void WriteValue(json::Writer& out, const ValueType& type, const void* value);

void WriteFloats(json::Writer& out, std::initializer_list<float> values) {
    out.BeginArray(true);
    for (float v : values) out.Float(v);
    out.EndArray();
}

void WriteRecord(json::Writer& out, const TypeInfo& info, const void* record) {
    if (IsInlineRecord(info)) {
        const FieldInfo& field = info.fields[0];
        out.InlineObject(field.name, *static_cast<const std::string*>(field.Get(record)));
        return;
    }
    out.BeginObject();
    for (size_t i = 0; i < info.fields.size(); ++i) {
        // The key and the value both come from the field that Written returns, which may stand
        // later in the list than i.
        const FieldInfo* field = Written(info, i);
        if (!field) continue;
        out.Key(field->name);
        WriteValue(out, *field->type, field->Get(record));
    }
    out.EndObject();
}

void WriteValue(json::Writer& out, const ValueType& type, const void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            out.Bool(*static_cast<const bool*>(value));
            return;
        case ValueKind::Int:
            out.Int(*static_cast<const int*>(value));
            return;
        case ValueKind::Float:
            out.Float(*static_cast<const float*>(value));
            return;
        case ValueKind::String:
            out.String(*static_cast<const std::string*>(value));
            return;
        case ValueKind::Enum:
            out.Int(type.getEnum(value));
            return;
        case ValueKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            WriteFloats(out, {v.x, v.y});
            return;
        }
        case ValueKind::Vector2Int: {
            const auto& v = *static_cast<const Vector2Int*>(value);
            out.BeginArray(true);
            out.Int(v.x);
            out.Int(v.y);
            out.EndArray();
            return;
        }
        case ValueKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            WriteFloats(out, {v.x, v.y, v.z});
            return;
        }
        case ValueKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            WriteFloats(out, {c.r, c.g, c.b, c.a});
            return;
        }
        // The four stored components are written as they are, with no conversion to Euler angles.
        case ValueKind::Rotation: {
            const auto& q = *static_cast<const Quaternion*>(value);
            WriteFloats(out, {q.x, q.y, q.z, q.w});
            return;
        }
        // The mask goes out as its plain integer, not as the list of layer names that asset files
        // use.
        case ValueKind::LayerMask:
            out.Int(static_cast<const LayerMask*>(value)->value);
            return;
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef:
            out.Null();  // a record holds no object references
            return;
        case ValueKind::AssetRef: {
            const std::string& path = type.getPath(value);
            // An empty path means no asset, and is written as null rather than as an object with
            // an empty path.
            if (path.empty())
                out.Null();
            else
                out.InlineObject("asset", path);
            return;
        }
        case ValueKind::Record: {
            const TypeInfo* info = RecordInfo(type);
            // The key may already be written at this point, so something has to follow it: an
            // unregistered record still gives an empty object.
            if (!info) {
                out.BeginObject();
                out.EndObject();
                return;
            }
            WriteRecord(out, *info, value);
            return;
        }
        case ValueKind::List: {
            const size_t n = type.size(value);
            // A list type with getBit has its elements read by value as bools, without a pointer
            // from At. Testing getBit first also means that such a list never has its element type
            // looked at here. An empty list still opens and closes its array.
            out.BeginArray(type.getBit || IsFlat(*type.element));
            for (size_t i = 0; i < n; ++i) {
                if (type.getBit)
                    out.Bool(type.getBit(value, i));
                else
                    WriteValue(out, *type.element, type.At(value, i));
            }
            out.EndArray();
            return;
        }
    }
    // Reached only when the kind matches none of the cases, since each of them returns. Null keeps
    // the key or array place filled.
    out.Null();
}

}  // namespace

struct Writer::State {
    json::Writer json;
};

Writer::Writer() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because the header only declares it and unique_ptr needs
// the full type to delete it.
Writer::~Writer() = default;

std::string_view Writer::WriteErased(const TypeInfo& type, const void* record) {
    json::Writer& out = state_->json;
    // Begin and End bracket one record. The view returned by End refers to text held in state_, so
    // it must not outlive this Writer.
    out.Begin();
    WriteRecord(out, type, record);
    return out.End();
}

std::string WriteErased(const TypeInfo& type, const void* record) {
    Writer writer;
    // The text is copied into a string before the local writer, which owns it, is destroyed.
    return std::string(writer.WriteErased(type, record));
}

}  // namespace ks::RecordJson
