#pragma once
// Object: the base of everything that lives in a scene (game objects and components).
// Design notes:
// - Every object gets a process-unique instance id that is never reused; tween ids and hash codes use it.
// - Every object also owns a slot in one process-wide table of (pointer, generation). A Ref<T> remembers
//   the slot and the generation it saw; when the object dies the slot's generation moves on, so every Ref
//   to it resolves to nothing instead of to freed memory. This is the only weak reference in the engine.
// - A Ref<T> may name an interface that is not an Object: it keeps the interface pointer beside the slot
//   of the object that implements it.
// - Every handle type of the engine has this shape: the issuer's Ref plus a slot and its generation
//   (TweenHandle, RoutineHandle), so a stale handle never reaches what later reuses the slot.

#include <cstdint>
#include <functional>
#include <type_traits>

namespace ks {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Process-unique, never reused.
    int GetInstanceID() const { return instanceId_; }

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const;

private:
    int instanceId_;
    uint32_t slot_;
};

namespace detail {
struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// Where the slot table's entries are, kept in step by Object (the table grows as objects are made): a
// Ref's check is a few loads inline, not a call, as every weak reference is checked on every use.
struct SlotView {
    const SlotEntry* entries = nullptr;
    uint32_t count = 0;
};
inline constinit SlotView g_slotView;

// True while the object in this slot still has this generation.
inline bool SlotAlive(uint32_t slot, uint32_t generation) {
    const SlotView view = g_slotView;
    return slot != 0 && slot < view.count && view.entries[slot].generation == generation;
}
}  // namespace detail

// Weak handle: resolves to nullptr once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(static_cast<T*>(other.Get()));
    }

    // The target, or nullptr once it is destroyed (or if none was set).
    T* Get() const { return ptr_ && detail::SlotAlive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when a target was set and has since been destroyed.
    bool IsGone() const { return ptr_ && !detail::SlotAlive(slot_, generation_); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            slot_ = 0;
            generation_ = 0;
            return;
        }
        const Object* owner;
        if constexpr (std::is_base_of_v<Object, T>) {
            owner = target;
        } else {
            owner = dynamic_cast<const Object*>(target);
        }
        slot_ = owner ? owner->SlotIndex() : 0;
        generation_ = owner ? owner->SlotGeneration() : 0;
        if (!owner) ptr_ = nullptr;
    }

    // Compares identity of the targets as they were set (a gone target still equals itself).
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_ && a.ptr_ == b.ptr_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace ks
