/*
 * Runs delayed calls as routines on a host component fetched through an installed provider
 * function, so this layer never needs the host's class.
 */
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

// The action is a by-value parameter so that the coroutine frame owns it after After has returned.
Routine Delayed(float delay, RunAction action) {
    co_await WaitSeconds(delay);
    if (action) action();
}

}  // namespace

void SetHost(HostProvider provider) {
    Host() = provider;
}

RunHandle After(float delay, RunAction action) {
    if (!Host()) {
        Log::Error("Run.After: no host for delayed calls is set (Run::SetHost); the call is dropped");
        return {};
    }
    return Host()().StartRoutine(Delayed(delay, std::move(action)));
}

void Stop(const RunHandle& handle) {
    handle.Stop();
}

bool IsPending(const RunHandle& handle) {
    return handle.IsRunning();
}

}  // namespace ks::Run
