/*
 * Keeps one process-wide map from "component.method" to an action, filled at registration and read
 * when a widget event fires. Invoke resolves the name first, then the target reference, then lets
 * the action look for its component. Whichever step fails logs a warning naming the widget and
 * ends the call.
 */
#include "engine/ui/UiActions.h"

#include <map>

#include "engine/log/Log.h"
#include "engine/ui/UiEvent.h"

namespace ks::UiActions {
namespace {

std::map<std::string, Action, std::less<>>& Table() {
    // Built on first use, so registration during static initialization still finds a constructed
    // map.
    static std::map<std::string, Action, std::less<>> table;
    return table;
}

std::string Key(std::string_view component, std::string_view method) {
    std::string key(component);
    key += '.';
    key += method;
    return key;
}

std::string ContextName(const GameObject* context) {
    if (!context) return "a widget";
    std::string name = "'";
    name += context->transform().Path();
    name += '\'';
    return name;
}

}  // namespace

void RegisterAction(std::string_view component, std::string_view method, Action action) {
    Table()[Key(component, method)] = std::move(action);
}

bool IsRegistered(std::string_view component, std::string_view method) {
    return Table().count(Key(component, method)) != 0;
}

void Invoke(const PersistentCall& call, const GameObject* context) {
    const std::string key = Key(call.component, call.method);
    auto it = Table().find(key);
    if (it == Table().end()) {
        Log::Warning("UI event of " + ContextName(context) + ": no operation '" + key + "' is registered");
        return;
    }
    GameObject* target = call.target.Get();
    if (!target) {
        Log::Warning("UI event of " + ContextName(context) + ": the target of '" + key + "' is missing");
        return;
    }
    // Actions made by Register return false only when the target lacks the component.
    if (!it->second(*target))
        Log::Warning("UI event of " + ContextName(context) + ": '" + target->Name() + "' has no " +
                     call.component);
}

}  // namespace ks::UiActions
