#pragma once
// CallbackList: an ordered, copy-on-write list of callbacks bound to their owners.
// Design notes:
// - The list is a value behind a shared pointer. Adding builds a new list (the old one plus the new
//   callback) and swaps the pointer; invoking copies the pointer, not the list, and walks the value it
//   took. So a callback added during an invoke is not called in that invoke, a callback may add to the
//   list it is called from, and an invoke never allocates.
// - A callback may be bound to an owner object (a component). Callbacks stay in the list until it is
//   cleared, as the game expects; one whose owner has been destroyed is skipped, because calling into a
//   destroyed component is never safe. Callbacks of deactivated owners are still called.
// - The same callback added twice is called twice.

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
    // A free callback, called as long as it is in the list.
    explicit Callback(std::function<R(Args...)> fn) : fn_(std::move(fn)) {}
    // A callback owned by `owner`, skipped once the owner is destroyed.
    Callback(Object& owner, std::function<R(Args...)> fn)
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
    bool IsLive() const { return fn_ && (!owned_ || owner_.Get() != nullptr); }
    // The owner it was bound to (null for free callbacks or once the owner is gone).
    Object* Owner() const { return owner_.Get(); }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

private:
    std::function<R(Args...)> fn_;
    Ref<Object> owner_;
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

    // Appends a callback (a new list value replaces the old one).
    void Add(Entry entry) {
        auto next = std::make_shared<List>();
        next->reserve((list_ ? list_->size() : 0) + 1);
        if (list_) *next = *list_;
        next->push_back(std::move(entry));
        list_ = std::move(next);
    }
    // Appends a closure owned by `owner`.
    void Add(Object& owner, std::function<R(Args...)> fn) { Add(Entry(owner, std::move(fn))); }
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
    void Set(Object& owner, std::function<R(Args...)> fn) { Set(Entry(owner, std::move(fn))); }

    // Empties the list.
    void Clear() { list_.reset(); }
    bool IsEmpty() const { return !list_ || list_->empty(); }
    size_t Count() const { return list_ ? list_->size() : 0; }

    // The current list value (what an invoke would walk).
    const Value& Get() const { return list_; }
    // Replaces the list value (a value taken earlier with Get, or null to empty it).
    void Put(Value value) { list_ = std::move(value); }

    // Calls every live callback of the current value, in order. For a result type, the result of the
    // last live callback is returned (a default value when there is none).
    R Invoke(Args... args) const { return InvokeValue(list_, std::forward<Args>(args)...); }

    // The same over a list value taken earlier.
    static R InvokeValue(const Value& value, Args... args) {
        const Value taken = value;  // keeps the value alive even if a callback replaces the list
        if constexpr (std::is_void_v<R>) {
            if (!taken) return;
            for (const Entry& entry : *taken)
                if (entry.IsLive()) entry(args...);
        } else {
            R result{};
            if (!taken) return result;
            for (const Entry& entry : *taken)
                if (entry.IsLive()) result = entry(args...);
            return result;
        }
    }

private:
    Value list_;
};

}  // namespace ks
