#pragma once
// TypeRegistry: the one table of every serialized type (components, records, data assets, enumerations).
// Design notes:
// - Each type registers its name, factory, base and fields once; loading, writing, validation, the scene
//   dump, component copy and deep-copy instantiation all read this table.
// - Registration is explicit (each module has one Register...Types function, no static initialisers) and
//   idempotent: registering a name again is a no-op, so tests may call it repeatedly.
// - Fields are public data members, listed in declaration order; .Base<B>() puts B's fields first.
// - The component keys "type" and "enabled" are reserved by the asset format (the component's type and
//   its enabled flag); do not register fields with these names.
// - Records and enumerations used as field types are looked up when used, not when the field is
//   registered, so registration order across modules does not matter (bases excepted).
// - .Range(min, max) after an int or float field documents the values the game can run with (a pool's
//   start count, a physics step); the loader refuses anything outside it with the file and JSON path, so
//   a file that loads is a file that runs.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ValueType.h"
#include "engine/log/Log.h"

namespace ks {

// Reaches a field inside its owner (a Component* for components, the record for records).
struct FieldAccess {
    virtual ~FieldAccess() = default;
    virtual void* Get(void* owner) const = 0;
};

// The inclusive range of an int or float field.
struct FieldRange {
    double min = 0;
    double max = 0;
    bool Contains(double value) const { return value >= min && value <= max; }
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::shared_ptr<const FieldAccess> access;
    std::optional<FieldRange> range;

    void* Get(void* owner) const { return access->Get(owner); }
    const void* Get(const void* owner) const { return access->Get(const_cast<void*>(owner)); }
};

enum class TypeKind { Component, AbstractComponent, Record, DataAsset };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Record;
    const std::type_info* cppType = nullptr;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // base fields first, then own, in declaration order

    // Components: the factory (null when abstract), the callback flags and an is-a test.
    std::unique_ptr<Component> (*create)() = nullptr;
    uint8_t callbackFlags = 0;
    bool (*isInstance)(const Component& component) = nullptr;
    // Records and data assets: a fresh default value and move-assignment between values.
    std::shared_ptr<void> (*make)() = nullptr;
    void (*moveAssign)(void* dst, void* src) = nullptr;

    bool IsComponent() const { return kind == TypeKind::Component || kind == TypeKind::AbstractComponent; }
    // The field of this name, or null.
    const FieldInfo* FindField(std::string_view fieldName) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    // The name of a value, or null when it has none.
    const std::string* NameOf(int value) const;
    // The value of a name; false when the name is unknown.
    bool ValueOf(std::string_view valueName, int& value) const;
};

namespace detail {

template <class Owner, class B, class M>
struct MemberAccess final : FieldAccess {
    explicit MemberAccess(M B::*m) : member(m) {}
    M B::*member;
    void* Get(void* owner) const override { return &(static_cast<B*>(static_cast<Owner*>(owner))->*member); }
};

// A base record's field reached through the derived record.
template <class T, class B>
struct UpcastAccess final : FieldAccess {
    explicit UpcastAccess(std::shared_ptr<const FieldAccess> inner) : inner(std::move(inner)) {}
    std::shared_ptr<const FieldAccess> inner;
    void* Get(void* owner) const override { return inner->Get(static_cast<B*>(static_cast<T*>(owner))); }
};

// Gives the last field of info (null: a repeated registration) its range; logs a misuse.
void SetRange(TypeInfo* info, double min, double max);

}  // namespace detail

class TypeRegistry;

template <class T>
class ComponentBuilder {
public:
    ComponentBuilder(TypeRegistry& registry, TypeInfo* info) : registry_(registry), info_(info) {}
    // Includes the fields of base B (registered before) ahead of this type's own.
    template <class B>
    ComponentBuilder& Base();
    // A serialized field: a public data member of T or of one of its bases.
    template <class B, class M>
    ComponentBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the type or one of its bases");
        if (info_)
            info_->fields.push_back({std::move(name), &TypeOf<M>(),
                                     std::make_shared<detail::MemberAccess<ks::Component, B, M>>(member),
                                     std::nullopt});
        return *this;
    }
    // The values the field just registered may take, both ends included (int and float fields).
    ComponentBuilder& Range(double min, double max) {
        detail::SetRange(info_, min, max);
        return *this;
    }

private:
    TypeRegistry& registry_;
    TypeInfo* info_;  // null when this registration repeats an earlier one
};

template <class T>
class RecordBuilder {
public:
    RecordBuilder(TypeRegistry& registry, TypeInfo* info) : registry_(registry), info_(info) {}
    // Includes the fields of base record B (registered before) ahead of this type's own.
    template <class B>
    RecordBuilder& Base();
    // A serialized field: a public data member of T or of one of its bases.
    template <class B, class M>
    RecordBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the type or one of its bases");
        if (info_)
            info_->fields.push_back({std::move(name), &TypeOf<M>(),
                                     std::make_shared<detail::MemberAccess<T, B, M>>(member), std::nullopt});
        return *this;
    }
    // The values the field just registered may take, both ends included (int and float fields).
    RecordBuilder& Range(double min, double max) {
        detail::SetRange(info_, min, max);
        return *this;
    }

private:
    TypeRegistry& registry_;
    TypeInfo* info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // A component type (T derives from Component, default-constructible). Factory, name and fields in one
    // table.
    template <class T>
    ComponentBuilder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<ks::Component, T>, "a component type derives from Component");
        static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                      "a component type must be default-constructible; use AbstractComponent for bases");
        TypeInfo* info = Add(std::move(name), TypeKind::Component, typeid(T));
        if (info) {
            info->create = []() -> std::unique_ptr<ks::Component> { return std::make_unique<T>(); };
            info->callbackFlags = ks::Component::CallbackFlagsOf<T>();
            info->isInstance = [](const ks::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        }
        return ComponentBuilder<T>(*this, info);
    }
    // An abstract component base (no factory) whose fields derived types can include with .Base<B>().
    template <class T>
    ComponentBuilder<T> AbstractComponent(std::string name) {
        static_assert(std::is_base_of_v<ks::Component, T>, "a component type derives from Component");
        TypeInfo* info = Add(std::move(name), TypeKind::AbstractComponent, typeid(T));
        if (info)
            info->isInstance = [](const ks::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return ComponentBuilder<T>(*this, info);
    }
    // A plain nested record (struct) usable as a field, in lists, and written as a JSON object.
    template <class T>
    RecordBuilder<T> Record(std::string name) {
        return RecordBuilder<T>(*this, AddRecord<T>(std::move(name), TypeKind::Record));
    }
    // A data asset type: files {"type": name, "fields": {...}} loaded through AssetRef<T>.
    template <class T>
    RecordBuilder<T> DataAsset(std::string name) {
        return RecordBuilder<T>(*this, AddRecord<T>(std::move(name), TypeKind::DataAsset));
    }
    // An enumeration written by name (its integer also accepted on read).
    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, int>> values) {
        static_assert(std::is_enum_v<E>, "Enum registers an enumeration");
        AddEnum(std::move(name), typeid(E), std::move(values));
    }

    // Lookups; null when not registered.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // The registered type of this component's dynamic type.
    const TypeInfo* FindFor(const ks::Component& component) const { return Find(typeid(component)); }
    const EnumInfo* FindEnum(const std::type_info& type) const;
    // Every registered type, in registration order (tests that walk the whole table).
    std::vector<const TypeInfo*> Types() const;
    // A readable name for a C++ type: its registered name, else its demangled name without "ks::".
    std::string NameOf(const std::type_info& type) const;

private:
    template <class T>
    friend class ComponentBuilder;
    template <class T>
    friend class RecordBuilder;

    template <class T>
    TypeInfo* AddRecord(std::string name, TypeKind kind) {
        static_assert(std::is_default_constructible_v<T> && std::is_move_assignable_v<T>,
                      "a record must be default-constructible and assignable");
        TypeInfo* info = Add(std::move(name), kind, typeid(T));
        if (info) {
            info->make = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
            info->moveAssign = [](void* dst, void* src) {
                *static_cast<T*>(dst) = std::move(*static_cast<T*>(src));
            };
        }
        return info;
    }
    TypeInfo* Add(std::string name, TypeKind kind, const std::type_info& type);
    void AddEnum(std::string name, const std::type_info& type,
                 std::vector<std::pair<std::string, int>> values);
    // The fields of base B for type `derived`, logging when B is not registered.
    const TypeInfo* BaseFor(const std::type_info& base, const TypeInfo& derived, bool component);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::type_index, EnumInfo*> enumsByType_;
    std::unordered_map<std::string, EnumInfo*> enumsByName_;
};

template <class T>
template <class B>
ComponentBuilder<T>& ComponentBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<ks::Component, B>,
                  "B must be a component base of T");
    if (!info_) return *this;
    if (const TypeInfo* base = registry_.BaseFor(typeid(B), *info_, true)) {
        info_->base = base;
        // Component fields take the Component* owner and cast to their own class, so they apply as they are.
        info_->fields.insert(info_->fields.begin(), base->fields.begin(), base->fields.end());
    }
    return *this;
}

template <class T>
template <class B>
RecordBuilder<T>& RecordBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>, "B must be a base of T");
    if (!info_) return *this;
    if (const TypeInfo* base = registry_.BaseFor(typeid(B), *info_, false)) {
        info_->base = base;
        std::vector<FieldInfo> inherited;
        for (const FieldInfo& f : base->fields)
            inherited.push_back(
                {f.name, f.type, std::make_shared<detail::UpcastAccess<T, B>>(f.access), f.range});
        info_->fields.insert(info_->fields.begin(), inherited.begin(), inherited.end());
    }
    return *this;
}

// Registers the engine scene types the asset layer needs itself (Transform, ProjectSettings).
void RegisterAssetTypes(TypeRegistry& registry);

}  // namespace ks
