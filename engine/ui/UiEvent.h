#pragma once
// UiEvent: the listeners of a widget event (a button's click, a control's pointer-down).
// Design notes:
// - Two kinds of listener: calls authored in the scene (`calls`, serialized: an object, a component type
//   name and an operation name, resolved through UiActions at each invoke) and listeners that code adds
//   at run time (AddListener). Invoke runs the authored calls first, then the added listeners, in order.
// - Copying a UiEvent (a copied widget) copies the authored calls only: run-time listeners belong to the
//   code that added them, as in a freshly loaded scene.
// - The listeners are a CallbackList (engine/scene/CallbackList.h): one added with an owner is skipped
//   and dropped once the owner is destroyed; listeners without an owner must only capture what lives as
//   long as the widget. An invoke runs the listeners it found when the authored calls were done: one
//   added meanwhile runs from the next invoke, and RemoveAllListeners empties the list for the next.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Object.h"

namespace ks {

class GameObject;

// An authored call: the operation `method` of the `component` (registered type name) on `target`.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
};

class UiEvent {
public:
    std::vector<PersistentCall> calls;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : calls(other.calls) {}
    UiEvent& operator=(const UiEvent& other) {
        if (this != &other) calls = other.calls;
        return *this;
    }

    // Adds a listener that runs on every invoke.
    void AddListener(std::function<void()> listener);
    // Adds a listener that runs while its owner lives.
    void AddListener(const Object& owner, std::function<void()> listener);
    // Removes every listener added at run time (authored calls stay).
    void RemoveAllListeners();
    // Number of live listeners added at run time.
    int ListenerCount() const { return static_cast<int>(listeners_.Count()); }
    // Runs the authored calls, then the listeners; `context` names the widget in warnings.
    void Invoke(const GameObject* context = nullptr);

private:
    CallbackList<void()> listeners_;
};

}  // namespace ks
