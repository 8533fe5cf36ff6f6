#include "core/Run.h"

#include "core/ZelmManagers.h"

namespace ks::Run {

namespace {

Routine Delayed(float delay, std::function<void()> action) {
    co_await WaitSeconds(delay);
    if (action) action();
}

}  // namespace

RunHandle After(float delay, std::function<void()> action) {
    ZelmManagers& host = ZelmManagers::Instance();
    return {host.StartRoutine(Delayed(delay, std::move(action))), Ref<ZelmManagers>(&host)};
}

void Stop(const RunHandle& handle) {
    if (ZelmManagers* host = handle.host.Get()) host->StopRoutine(handle.routine);
}

bool IsPending(const RunHandle& handle) {
    ZelmManagers* host = handle.host.Get();
    return host && host->scene().Routines().IsRunning(handle.routine);
}

}  // namespace ks::Run
