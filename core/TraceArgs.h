#pragma once
// TraceArgs: how values passed through the event hub render in the trace.
// Design notes:
// - One overload of ToTraceValue per kind of argument: booleans and numbers as they are, enumerations by
//   name, objects, components and interfaces by their object's name (none as null), vectors as arrays.
// - Lists render as their length and callbacks as whether one was given, since a trace line holds only
//   scalars. Records declare their own overload beside their type (found by argument-dependent lookup).
// - The object overloads are templates, instantiated where an event is raised, so a slot may name a type
//   that is only declared at the hub (CoverWall, Slot); the raiser has the full type.
// - Text views point into the values themselves; they are valid while the trace line is written.

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/EnumTraits.h"
#include "engine/runtime/Trace.h"
#include "engine/scene/Object.h"

namespace ks {

inline TraceValue ToTraceValue(bool value) {
    return TraceValue(value);
}
inline TraceValue ToTraceValue(int value) {
    return TraceValue(value);
}
inline TraceValue ToTraceValue(float value) {
    return TraceValue(value);
}
inline TraceValue ToTraceValue(double value) {
    return TraceValue(value);
}
inline TraceValue ToTraceValue(const std::string& value) {
    return TraceValue(value);
}
inline TraceValue ToTraceValue(const Vector2& value) {
    return TraceValue(value);
}
inline TraceValue ToTraceValue(const Vector3& value) {
    return TraceValue(value);
}

template <NamedEnum E>
TraceValue ToTraceValue(E value) {
    return TraceValue::Enum(EnumName(value));
}

// An object, a component or an interface pointer: its object's name, or null.
template <class T>
requires(std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>) TraceValue ToTraceValue(T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return TraceValue(static_cast<const Object*>(target));
    } else {
        return TraceValue(dynamic_cast<const Object*>(target));
    }
}

template <class T>
TraceValue ToTraceValue(const Ref<T>& target) {
    return ToTraceValue(target.Get());
}

// A list: its length.
template <class T, class A>
TraceValue ToTraceValue(const std::vector<T, A>& list) {
    return TraceValue(static_cast<int>(list.size()));
}

// A callback: whether one was given.
template <class Sig>
TraceValue ToTraceValue(const std::function<Sig>& fn) {
    return TraceValue(static_cast<bool>(fn));
}

}  // namespace ks
