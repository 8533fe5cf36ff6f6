#pragma once
// ValueType: the type-erased description of one C++ type a serialized field can have.
// Design notes:
// - One static ValueType exists per C++ type (TypeOf<M>()); loading, writing, copying and reference
//   remapping all walk these descriptions instead of knowing the game's types.
// - Enumerations and records are described by their C++ type only; their names and fields come from the
//   TypeRegistry when they are used, so modules may register their types in any order.
// - std::vector<bool> has no addressable elements: its elements are reached through getBit and setBit.
// - Unsupported member types fail at compile time with a message naming the rule.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace ks {

enum class ValueKind : unsigned char {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector2Int,
    Vector3,
    Color,
    Rotation,      // Quaternion, written exactly as [x, y, z, w] (read also as Euler degrees [x, y, z])
    LayerMask,     // LayerMask, written as a list of layer names
    ObjectRef,     // Ref<GameObject>
    TransformRef,  // Ref<Transform>
    ComponentRef,  // Ref<C> for a component type or interface C
    AssetRef,      // AssetRef<T>
    Record,        // a registered plain record
    List,          // std::vector<X>
};

struct ValueType {
    ValueKind kind = ValueKind::Bool;
    const std::type_info* cppType = nullptr;
    // Every kind: copy-assignment and a fresh default value (for "equal to its default" tests).
    void (*assign)(void* dst, const void* src) = nullptr;
    std::shared_ptr<void> (*makeDefault)() = nullptr;

    // Enum: the value as its integer.
    int (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int integer) = nullptr;

    // References: the target as an Object (the GameObject, Transform or component), setting from an
    // Object of the right kind (anything else clears), and the target found on an object.
    // targetType is C for a component reference, T for an asset reference.
    const std::type_info* targetType = nullptr;
    Object* (*getRef)(const void* value) = nullptr;
    void (*setRef)(void* value, Object* target) = nullptr;
    Object* (*findOn)(GameObject& object) = nullptr;

    // AssetRef: its path.
    const std::string& (*getPath)(const void* value) = nullptr;
    void (*setPath)(void* value, const std::string& path) = nullptr;

    // List.
    const ValueType* element = nullptr;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t count) = nullptr;
    void* (*at)(void* list, size_t index) = nullptr;  // null for std::vector<bool>
    bool (*getBit)(const void* list, size_t index) = nullptr;
    void (*setBit)(void* list, size_t index, bool value) = nullptr;

    bool IsRef() const {
        return kind == ValueKind::ObjectRef || kind == ValueKind::TransformRef ||
               kind == ValueKind::ComponentRef;
    }
    // Element pointer of a list (not for bit lists).
    const void* At(const void* list, size_t index) const { return at(const_cast<void*>(list), index); }
};

namespace detail {

template <class M>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class M>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
    using Target = X;
};

template <class M>
struct IsAssetRef : std::false_type {};
template <class X>
struct IsAssetRef<ks::AssetRef<X>> : std::true_type {
    using Target = X;
};

template <class X>
Object* ToObject(X* target) {
    if constexpr (std::is_base_of_v<Object, X>) {
        return target;
    } else {
        return dynamic_cast<Object*>(target);
    }
}

template <class M>
ValueType MakeValueType();

}  // namespace detail

// The description of member type M (one static instance per type).
template <class M>
const ValueType& TypeOf() {
    static const ValueType type = detail::MakeValueType<M>();
    return type;
}

namespace detail {

template <class M>
ValueType MakeValueType() {
    ValueType t;
    t.cppType = &typeid(M);
    t.assign = [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); };
    t.makeDefault = []() -> std::shared_ptr<void> { return std::make_shared<M>(); };
    if constexpr (std::is_same_v<M, bool>) {
        t.kind = ValueKind::Bool;
    } else if constexpr (std::is_same_v<M, int>) {
        t.kind = ValueKind::Int;
    } else if constexpr (std::is_same_v<M, float>) {
        t.kind = ValueKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = ValueKind::String;
    } else if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(M) <= sizeof(int), "enumerations must fit an int");
        t.kind = ValueKind::Enum;
        t.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const M*>(v)); };
        t.setEnum = [](void* v, int i) { *static_cast<M*>(v) = static_cast<M>(i); };
    } else if constexpr (std::is_same_v<M, Vector2>) {
        t.kind = ValueKind::Vector2;
    } else if constexpr (std::is_same_v<M, Vector2Int>) {
        t.kind = ValueKind::Vector2Int;
    } else if constexpr (std::is_same_v<M, Vector3>) {
        t.kind = ValueKind::Vector3;
    } else if constexpr (std::is_same_v<M, Color>) {
        t.kind = ValueKind::Color;
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        t.kind = ValueKind::Rotation;
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        t.kind = ValueKind::LayerMask;
    } else if constexpr (IsRef<M>::value) {
        using X = typename IsRef<M>::Target;
        if constexpr (std::is_same_v<X, GameObject>) {
            t.kind = ValueKind::ObjectRef;
            t.findOn = [](GameObject& o) -> Object* { return &o; };
        } else if constexpr (std::is_same_v<X, Transform>) {
            t.kind = ValueKind::TransformRef;
            t.findOn = [](GameObject& o) -> Object* { return &o.transform(); };
        } else {
            t.kind = ValueKind::ComponentRef;
            t.findOn = [](GameObject& o) -> Object* { return ToObject(o.GetComponent<X>()); };
        }
        t.targetType = &typeid(X);
        t.getRef = [](const void* v) -> Object* { return ToObject(static_cast<const M*>(v)->Get()); };
        t.setRef = [](void* v, Object* target) {
            static_cast<M*>(v)->Reset(target ? dynamic_cast<X*>(target) : nullptr);
        };
    } else if constexpr (IsAssetRef<M>::value) {
        t.kind = ValueKind::AssetRef;
        t.targetType = &typeid(typename IsAssetRef<M>::Target);
        t.getPath = [](const void* v) -> const std::string& { return static_cast<const M*>(v)->Path(); };
        t.setPath = [](void* v, const std::string& p) { *static_cast<M*>(v) = M(p); };
    } else if constexpr (IsVector<M>::value) {
        using X = typename M::value_type;
        t.kind = ValueKind::List;
        t.element = &TypeOf<X>();
        t.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
        t.resize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
        if constexpr (std::is_same_v<X, bool>) {
            t.getBit = [](const void* l, size_t i) {
                return static_cast<bool>((*static_cast<const M*>(l))[i]);
            };
            t.setBit = [](void* l, size_t i, bool b) { (*static_cast<M*>(l))[i] = b; };
        } else {
            t.at = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
        }
    } else {
        static_assert(
            std::is_class_v<M> && std::is_default_constructible_v<M> && std::is_copy_assignable_v<M>,
            "a serialized field must be bool, int, float, std::string, a registered enum, Vector2, "
            "Vector2Int, Vector3, Color, Quaternion, LayerMask, Ref<...>, AssetRef<...>, a registered record "
            "or "
            "a std::vector of these");
        t.kind = ValueKind::Record;
    }
    return t;
}

}  // namespace detail
}  // namespace ks
