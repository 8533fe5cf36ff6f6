/*
 * Keeps the table of registered types and enumerations, which can be looked up by C++ type and,
 * for types, also by name. Add and AddEnum put each description in an owning list and point the
 * lookup maps at it, and nothing here removes an entry. Registration order matters: a base has to
 * be registered before the types derived from it, and a range applies to the field added last.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace ks {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// When two names share a number, the one listed first wins: with A = 1 and B = 1, NameOf(1) gives
// A, though ValueOf accepts both. The pointer refers into `values`.
const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view valueName, int& value) const {
    for (const auto& [name, v] : values)
        if (name == valueName) {
            value = v;
            return true;
        }
    return false;
}

namespace detail {

void SetRange(TypeInfo* info, double min, double max) {
    // Add returns null for a repeated or conflicting registration, and a range set on such a
    // result is ignored.
    if (!info) return;
    if (info->fields.empty()) {
        Log::Error("TypeRegistry: .Range() of \"" + info->name + "\" must follow a field");
        return;
    }
    FieldInfo& field = info->fields.back();
    const bool numeric = field.type->kind == ValueKind::Int || field.type->kind == ValueKind::Float;
    // Written as !(min <= max) so that a NaN bound is refused too. A refused range leaves the
    // field as it was.
    if (!numeric || !(min <= max)) {
        Log::Error("TypeRegistry: the range of " + info->name + "." + field.name +
                   " needs an int or float field and min <= max");
        return;
    }
    field.range = FieldRange{min, max};
}

}  // namespace detail

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Add(std::string name, TypeKind kind, const std::type_info& type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering the same name for the same type again is silent and changes nothing; only a
        // clash is logged. Both cases return null.
        if (*it->second->cppType != type)
            Log::Error("TypeRegistry: \"" + name + "\" is already registered for another type");
        return nullptr;
    }
    if (auto it = byType_.find(std::type_index(type)); it != byType_.end()) {
        Log::Error("TypeRegistry: \"" + name + "\" is already registered as \"" + it->second->name + "\"");
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->kind = kind;
    info->cppType = &type;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    // The key is read from the stored info because `name` has been moved from. The raw pointer
    // stays good as types_ grows, since the info itself is on the heap.
    byName_[raw->name] = raw;
    byType_[std::type_index(type)] = raw;
    return raw;
}

void TypeRegistry::AddEnum(std::string name, const std::type_info& type,
                           std::vector<std::pair<std::string, int>> values) {
    // Unlike Add, a repeated name or type is dropped without a message, so the first registration
    // stands.
    if (enumsByName_.count(name) || enumsByType_.count(std::type_index(type))) return;
    auto info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    info->values = std::move(values);
    enumsByName_[info->name] = info.get();
    enumsByType_[std::type_index(type)] = info.get();
    enums_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::BaseFor(const std::type_info& base, const TypeInfo& derived, bool component) {
    const TypeInfo* info = Find(base);
    // A component can only have a component as its base, and a record only a non-component.
    if (!info || info->IsComponent() != component) {
        Log::Error("TypeRegistry: the base of \"" + derived.name + "\" must be registered before it");
        return nullptr;
    }
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(const std::type_info& type) const {
    auto it = enumsByType_.find(std::type_index(type));
    return it == enumsByType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& type : types_) out.push_back(type.get());
    return out;
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    if (const TypeInfo* info = Find(type)) return info->name;
    if (const EnumInfo* info = FindEnum(type)) return info->name;
    // Unregistered types get their demangled C++ name, or the raw one if demangling fails. The
    // buffer comes from malloc, hence the free, which accepts null. A leading "ks::" is cut, so
    // ks::Door reads as Door.
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.rfind("ks::", 0) == 0) name.erase(0, 4);
    return name;
}

}  // namespace ks
