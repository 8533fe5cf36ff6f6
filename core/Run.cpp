#include "core/Run.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace ks::Run {

namespace {

HostProvider& Host() {
    static HostProvider provider = nullptr;
    return provider;
}

Routine Delayed(float delay, std::function<void()> action) {
    co_await WaitSeconds(delay);
    if (action) action();
}

}  // namespace

void SetHost(HostProvider provider) {
    Host() = provider;
}

RunHandle After(float delay, std::function<void()> action) {
    if (!Host()) {
        Log::Error("Run.After: no host for delayed calls is set (Run::SetHost); the call is dropped");
        return {};
    }
    Component& host = Host()();
    return {host.StartRoutine(Delayed(delay, std::move(action))), Ref<Component>(&host)};
}

void Stop(const RunHandle& handle) {
    if (Component* host = handle.host.Get()) host->StopRoutine(handle.routine);
}

bool IsPending(const RunHandle& handle) {
    Component* host = handle.host.Get();
    return host && host->scene().Routines().IsRunning(handle.routine);
}

}  // namespace ks::Run
