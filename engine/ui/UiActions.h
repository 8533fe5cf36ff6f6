#pragma once
// UiActions: the table that turns an authored call (component type name + operation name) into code.
// Design notes:
// - C++ has no reflection, so each operation a scene may bind to a widget event is registered once per
//   process, next to the component's type registration:
//     UiActions::Register<SettingsButton>("SettingsButton", "OnClickSettingButton",
//                                         &SettingsButton::OnClickSettingButton);
// - An authored call runs the operation on the first component of that type (enabled or not) on its target
//   object. Unknown names and missing targets are warnings naming the widget, never crashes.
// - Registering the same name twice replaces the entry (registration is idempotent).

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace ks {

struct PersistentCall;

namespace UiActions {

// Runs the operation on the object; returns false when the object has no component of the type.
using Action = std::function<bool(GameObject& target)>;

// Registers an operation under "component.method".
void RegisterAction(std::string_view component, std::string_view method, Action action);

// Registers a member function of component type T.
template <class T>
void Register(std::string_view component, std::string_view method, void (T::*fn)()) {
    RegisterAction(component, method, [fn](GameObject& target) {
        T* c = target.GetComponent<T>();
        if (!c) return false;
        (c->*fn)();
        return true;
    });
}

// True when an operation is registered under this name.
bool IsRegistered(std::string_view component, std::string_view method);

// Runs an authored call; `context` names the widget in warnings.
void Invoke(const PersistentCall& call, const GameObject* context);

}  // namespace UiActions
}  // namespace ks
