#pragma once
// CallbackList: an ordered list of callbacks, each bound to the object that owns it (or to none).
// Design notes:
// - One discipline for every callback list (the event hub's slots, the game manager's events, widget
//   listeners, clip-event handlers): a raise walks a snapshot. The list is a value behind a shared
//   pointer; adding builds a new value and swaps the pointer, a raise copies the pointer (no allocation)
//   and walks the value it took. So a callback added during a raise runs from the next raise on, and one
//   cleared during a raise still runs in that raise, as with the multicast delegates the game expects.
// - A callback bound to an owner is skipped once the owner is destroyed, and it is dropped from the list
//   the next time the list is rebuilt (any add) or, in place and without allocating, at the end of a
//   raise that met it while no one else holds the list value. Callbacks of deactivated owners still run.
// - Callbacks without an owner stay until the list is cleared; they must capture only what outlives it.
// - The same callback added twice runs twice.
// - A callback must not destroy the object that holds the list it runs from at once (deferred Destroy
//   is fine): the raise reads the list after the last call.
// - Count and IsEmpty look at live callbacks only, so they do not depend on when the dead are dropped.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace ks {

template <class Sig>
class Callback;

// One callback: a function, optionally bound to the object that added it.
template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    // A callback without an owner, called as long as it is in the list.
    explicit Callback(std::function<R(Args...)> fn) : fn_(std::move(fn)) {}
    // A callback owned by `owner`, skipped and dropped once the owner is destroyed.
    Callback(const Object& owner, std::function<R(Args...)> fn)
        : fn_(std::move(fn)), owner_(&owner), owned_(true) {}

    // A member function of `owner` (any member callable with these arguments).
    template <class T, class Method>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<Method>
    static Callback Bind(T& owner, Method method) {
        T* self = &owner;
        return Callback(owner, [self, method](Args... args) -> R {
            return std::invoke(method, self, std::forward<Args>(args)...);
        });
    }

    // True when the callback may be called: it has a function and its owner (if any) lives.
    bool IsLive() const { return fn_ && !IsOrphaned(); }
    // True when it was bound to an owner that has been destroyed since.
    bool IsOrphaned() const { return owned_ && owner_.Get() == nullptr; }
    // The owner it was bound to (null without one, or once the owner is gone).
    const Object* Owner() const { return owner_.Get(); }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

private:
    std::function<R(Args...)> fn_;
    Ref<const Object> owner_;
    bool owned_ = false;
};

template <class Sig>
class CallbackList;

template <class R, class... Args>
class CallbackList<R(Args...)> {
public:
    using Entry = Callback<R(Args...)>;
    using List = std::vector<Entry>;
    // The list value: null for an empty list.
    using Value = std::shared_ptr<const List>;

    // Appends a callback (a new list value, without the dead ones, replaces the old one).
    void Add(Entry entry) {
        auto next = std::make_shared<List>();
        if (list_) {
            next->reserve(list_->size() + 1);
            for (const Entry& e : *list_)
                if (!e.IsOrphaned()) next->push_back(e);
        }
        next->push_back(std::move(entry));
        list_ = std::move(next);
    }
    // Appends a closure owned by `owner`.
    void Add(const Object& owner, std::function<R(Args...)> fn) { Add(Entry(owner, std::move(fn))); }
    // Appends a member function of `owner`.
    template <class T, class Method>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<Method>
    void Add(T& owner, Method method) { Add(Entry::Bind(owner, method)); }
    // Replaces the whole list with this one callback (assignment rather than adding).
    void Set(Entry entry) {
        auto next = std::make_shared<List>();
        next->push_back(std::move(entry));
        list_ = std::move(next);
    }
    void Set(const Object& owner, std::function<R(Args...)> fn) { Set(Entry(owner, std::move(fn))); }

    // Empties the list (a raise under way finishes on the value it took).
    void Clear() { list_.reset(); }
    // True when no live callback is in the list.
    bool IsEmpty() const { return Count() == 0; }
    // Number of live callbacks.
    size_t Count() const {
        return list_ ? static_cast<size_t>(std::count_if(list_->begin(), list_->end(),
                                                         [](const Entry& e) { return e.IsLive(); }))
                     : 0;
    }

    // The current list value (what a raise would walk).
    const Value& Get() const { return list_; }
    // Replaces the list value (a value taken earlier with Get from any list of this type, or null).
    void Put(Value value) { list_ = std::move(value); }

    // Calls every live callback of the current value, in order. For a result type, the result of the
    // last live callback is returned (a default value when there is none).
    R Invoke(Args... args) const {
        bool metDead = false;
        if constexpr (std::is_void_v<R>) {
            Walk(list_, metDead, Always{}, args...);
            if (metDead) DropDead();
        } else {
            R result = Walk(list_, metDead, Always{}, args...);
            if (metDead) DropDead();
            return result;
        }
    }

    // Calls the live callbacks in order while keepGoing() stays true after each call; false when it
    // stopped early.
    template <class KeepGoing>
    requires std::is_void_v<R>
    bool InvokeWhile(KeepGoing keepGoing, Args... args) const {
        bool metDead = false;
        const bool finished = Walk(list_, metDead, keepGoing, args...);
        if (metDead) DropDead();
        return finished;
    }

    // Calls every live callback of a list value taken earlier (Get), in order.
    static R InvokeValue(const Value& value, Args... args) {
        bool metDead = false;
        if constexpr (std::is_void_v<R>) {
            Walk(value, metDead, Always{}, args...);
        } else {
            return Walk(value, metDead, Always{}, args...);
        }
    }

private:
    struct Always {
        bool operator()() const { return true; }
    };

    // Walks the value it took; returns the last result (or, for void, whether it walked to the end).
    template <class KeepGoing>
    static auto Walk(const Value& value, bool& metDead, KeepGoing&& keepGoing, Args&... args) {
        const Value taken = value;  // keeps the value alive even if a callback replaces the list
        if constexpr (std::is_void_v<R>) {
            if (!taken) return true;
            for (const Entry& entry : *taken) {
                if (!entry.IsLive()) {
                    metDead = metDead || entry.IsOrphaned();
                    continue;
                }
                entry(args...);
                if (!keepGoing()) return false;
            }
            return true;
        } else {
            R result{};
            if (!taken) return result;
            for (const Entry& entry : *taken) {
                if (!entry.IsLive()) {
                    metDead = metDead || entry.IsOrphaned();
                    continue;
                }
                result = entry(args...);
            }
            return result;
        }
    }

    // Drops dead callbacks in place when this list alone holds its value (no raise or snapshot shares
    // it); erasing frees, it never allocates. The value was made here as a mutable List.
    void DropDead() const {
        if (!list_ || list_.use_count() != 1) return;
        List& list = const_cast<List&>(*list_);
        std::erase_if(list, [](const Entry& e) { return e.IsOrphaned(); });
        if (list.empty()) list_.reset();
    }

    // Mutable only so that a raise may drop the dead, which no caller can observe.
    mutable Value list_;
};

}  // namespace ks
