#pragma once
// HubSlot: one named slot of the event hub (ActionManager), either an event or a query.
// Design notes:
// - Every slot registers itself in the hub registry when it is constructed (and leaves it when it is
//   destroyed). ClearActionManagerData walks that registry, so a slot added to the hub is emptied
//   without anyone listing it; the registry also lets tests and tools see every slot by name, in order.
// - Slot values are CallbackLists (engine/scene/CallbackList.h): a raise works on the list value it took
//   and never allocates; handlers of destroyed owners are skipped and dropped.
// - Every raise and every query call is traced (kinds "hub" and "query"), whether or not anyone listens:
//   the trace records what the game did. Arguments render through ToTraceValue (TraceArgs.h).
// - Slots are statics of the hub; they must not be used from static initialisers (there are none).

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "core/TraceArgs.h"
#include "engine/scene/CallbackList.h"

namespace ks {

enum class HubSlotKind { Event, Query };

class HubSlot {
public:
    HubSlot(const char* name, HubSlotKind kind);
    virtual ~HubSlot();
    HubSlot(const HubSlot&) = delete;
    HubSlot& operator=(const HubSlot&) = delete;

    // The slot's name as the game and the trace spell it ("AimActive").
    std::string_view Name() const { return name_; }
    HubSlotKind Kind() const { return kind_; }
    virtual bool IsEmpty() const = 0;
    // Number of live handlers (or providers) in the slot.
    virtual size_t HandlerCount() const = 0;
    // Empties the slot.
    virtual void Clear() = 0;

protected:
    const char* name_;
    HubSlotKind kind_;
};

namespace HubRegistry {
// Every live slot, in the order of construction (the hub's own slots: the order of declaration).
std::span<HubSlot* const> Slots();
// The slot of this name, or null.
HubSlot* Find(std::string_view name);
// Empties every registered slot.
void ClearAll();
}  // namespace HubRegistry

// An event: handlers with no result, called in the order added.
template <class... Args>
class HubEvent final : public HubSlot {
public:
    using Handlers = CallbackList<void(Args...)>;

    explicit HubEvent(const char* name) : HubSlot(name, HubSlotKind::Event) {}

    // Subscribes a member function of `owner` (skipped once the owner is destroyed).
    template <class T, class Method>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<Method>
    void Add(T& owner, Method method) { handlers_.Add(owner, method); }
    // Subscribes a closure owned by `owner`.
    void Add(const Object& owner, std::function<void(Args...)> fn) { handlers_.Add(owner, std::move(fn)); }
    // Subscribes a closure with no owner (tests, tools).
    void Add(std::function<void(Args...)> fn) { handlers_.Add(typename Handlers::Entry(std::move(fn))); }

    // Calls every handler of the current list value in order, with these arguments.
    void Raise(Args... args) const {
        if (Trace::On()) Trace::Hub(Name(), {ToTraceValue(args)...});
        handlers_.Invoke(std::forward<Args>(args)...);
    }

    // The list value, for code that keeps or restores it.
    const typename Handlers::Value& Value() const { return handlers_.Get(); }
    void SetValue(typename Handlers::Value value) { handlers_.Put(std::move(value)); }

    bool IsEmpty() const override { return handlers_.IsEmpty(); }
    size_t HandlerCount() const override { return handlers_.Count(); }
    void Clear() override { handlers_.Clear(); }

private:
    Handlers handlers_;
};

template <class Sig>
class HubQuery;

// A query: providers that answer with a result. With several, all run and the last one's result is
// used; an empty query yields R{} (none).
template <class R, class... Args>
class HubQuery<R(Args...)> final : public HubSlot {
public:
    using Providers = CallbackList<R(Args...)>;

    explicit HubQuery(const char* name) : HubSlot(name, HubSlotKind::Query) {}

    // Adds a member function of `owner` as a provider.
    template <class T, class Method>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<Method>
    void Add(T& owner, Method method) { providers_.Add(owner, method); }
    void Add(const Object& owner, std::function<R(Args...)> fn) { providers_.Add(owner, std::move(fn)); }
    void Add(std::function<R(Args...)> fn) { providers_.Add(typename Providers::Entry(std::move(fn))); }
    // Replaces every provider by this one (assignment).
    template <class T, class Method>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<Method>
    void Set(T& owner, Method method) { providers_.Set(Providers::Entry::Bind(owner, method)); }
    void Set(const Object& owner, std::function<R(Args...)> fn) { providers_.Set(owner, std::move(fn)); }

    // Asks the providers; R{} when there is none.
    R Call(Args... args) const {
        if (!Trace::On()) return providers_.Invoke(std::forward<Args>(args)...);
        R result = providers_.Invoke(args...);
        Trace::Query(Name(), {ToTraceValue(args)...}, ToTraceValue(result));
        return result;
    }

    const typename Providers::Value& Value() const { return providers_.Get(); }
    void SetValue(typename Providers::Value value) { providers_.Put(std::move(value)); }

    bool IsEmpty() const override { return providers_.IsEmpty(); }
    size_t HandlerCount() const override { return providers_.Count(); }
    void Clear() override { providers_.Clear(); }

private:
    Providers providers_;
};

}  // namespace ks
