#pragma once
// GameEvent: one of the game manager's fight events (GameStart, GameWin, GameFail).
// Design notes:
// - A callback list like the hub's events (engine/scene/CallbackList.h), but owned by the GameManager
//   instance: it starts empty in every scene and goes with it; ClearActionManagerData does not touch it.
// - Every raise is traced with kind "game".
// - Snapshot() is the event as a value: a callable that raises the handlers held at the moment it was
//   taken, which is what a delayed call of the event means (Run::After(1.f, gm.GameWin.Snapshot())).

#include <functional>
#include <string_view>

#include "engine/runtime/Trace.h"
#include "engine/scene/CallbackList.h"

namespace ks {

class GameEvent {
public:
    using Handlers = CallbackList<void()>;

    explicit GameEvent(const char* name) : name_(name) {}

    std::string_view Name() const { return name_; }

    // Subscribes a member function of `owner` (skipped once the owner is destroyed).
    template <class T, class Method>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<Method>
    void Add(T& owner, Method method) { handlers_.Add(owner, method); }
    // Subscribes a closure owned by `owner`.
    void Add(const Object& owner, std::function<void()> fn) { handlers_.Add(owner, std::move(fn)); }

    // Calls every handler in the order added.
    void Raise() const { RaiseValue(name_, handlers_.Get()); }

    // Raises the handlers held when it was taken.
    struct Raiser {
        const char* name;
        Handlers::Value value;
        void operator()() const { RaiseValue(name, value); }
    };
    // A callable that raises the handlers held now; small enough to be held inline by a delayed call.
    Raiser Snapshot() const { return {name_, handlers_.Get()}; }

    bool IsEmpty() const { return handlers_.IsEmpty(); }
    size_t Count() const { return handlers_.Count(); }
    // The list value, and its replacement (the event's getter and setter).
    const Handlers::Value& Value() const { return handlers_.Get(); }
    void SetValue(Handlers::Value value) { handlers_.Put(std::move(value)); }

private:
    static void RaiseValue(const char* name, const Handlers::Value& value) {
        if (Trace::On()) Trace::Game(name);
        Handlers::InvokeValue(value);
    }

    const char* name_;
    Handlers handlers_;
};

}  // namespace ks
