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
    return ZelmManagers::Instance().StartRoutine(Delayed(delay, std::move(action)));
}

void Stop(const RunHandle& handle) {
    handle.Stop();
}

bool IsPending(const RunHandle& handle) {
    return handle.IsRunning();
}

}  // namespace ks::Run
