#pragma once
// RoutineHandle: names a started routine or delayed call, so that it can be stopped or asked about.
// The rule every handle type of the engine follows (Ref, TweenHandle, RoutineHandle, and any new one):
// a handle is the issuer's weak reference plus a slot and the slot's generation. It resolves only while
// that issuer is alive and the slot still holds the generation it saw; once the routine ends, or its
// scheduler goes with a reloaded scene, the handle does nothing, and it can never reach whatever later
// takes the same slot, in this scheduler or in the next scene's.

#include <cstdint>

#include "engine/scene/Object.h"

namespace ks {

class RoutineScheduler;

class RoutineHandle {
public:
    RoutineHandle() = default;

    // True when a routine was started through this handle (it may have ended since).
    bool IsValid() const { return generation_ != 0; }
    // True while the routine waits or runs and no stop has been asked for.
    bool IsRunning() const;
    // Stops the routine; an ended or stale handle does nothing.
    void Stop() const;

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler& issuer, uint32_t slot, uint32_t generation);

    Ref<RoutineScheduler> issuer_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace ks
