#pragma once
// TweenId: the tag a tween carries so that it can be killed or completed later.
// Design notes:
// - Three kinds, compared by value: an integer, a string, or an object's identity (GetInstanceID). An id of
//   one kind never equals an id of another kind, so the integer 7 and the object with instance id 7 differ.
// - A string is hashed once, when the id is made (64-bit FNV-1a); the tween keeps only the hash, so
//   comparing ids per call and storing them per tween never touches text. Two different strings would
//   have to collide in 64 bits to be confused.
// - The empty id (the default) marks a tween without an id; Kill and Complete by id never match it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Object.h"

namespace ks {

class TweenId {
public:
    enum class Kind : uint8_t { None, Integer, String, Object };

    // No id.
    constexpr TweenId() = default;
    // An integer id.
    constexpr TweenId(int value)
        : kind_(Kind::Integer), value_(static_cast<uint64_t>(static_cast<int64_t>(value))) {}
    // A string id ("AimId"); the text is hashed here and not kept.
    constexpr TweenId(std::string_view text) : kind_(Kind::String), value_(Hash(text)) {}
    constexpr TweenId(const char* text) : TweenId(std::string_view(text)) {}
    TweenId(const std::string& text) : TweenId(std::string_view(text)) {}
    // The identity of an object (a component or a game object), by its instance id.
    TweenId(const Object& object)
        : kind_(Kind::Object), value_(static_cast<uint64_t>(static_cast<int64_t>(object.GetInstanceID()))) {}

    // Integer, string, object or none.
    constexpr Kind GetKind() const { return kind_; }
    // True for the empty id.
    constexpr bool IsNone() const { return kind_ == Kind::None; }
    // The integer, the instance id or the string's hash.
    constexpr uint64_t Value() const { return value_; }

    // Same kind and same value.
    friend constexpr bool operator==(const TweenId& a, const TweenId& b) {
        return a.kind_ == b.kind_ && a.value_ == b.value_;
    }

    // 64-bit FNV-1a of the text.
    static constexpr uint64_t Hash(std::string_view text) {
        uint64_t h = 14695981039346656037ull;
        for (char c : text) {
            h ^= static_cast<uint8_t>(c);
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    Kind kind_ = Kind::None;
    uint64_t value_ = 0;
};

}  // namespace ks
