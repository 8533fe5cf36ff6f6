/*
 * Looks up the weak issuer reference on each call and leaves the slot and generation check to the
 * scheduler; with the issuer gone, nothing happens.
 */
#include "engine/runtime/RoutineHandle.h"

#include "engine/runtime/RoutineScheduler.h"

namespace ks {

RoutineHandle::RoutineHandle(RoutineScheduler& issuer, uint32_t slot, uint32_t generation)
    : issuer_(&issuer), slot_(slot), generation_(generation) {}

bool RoutineHandle::IsRunning() const {
    const RoutineScheduler* issuer = issuer_.Get();
    return issuer && issuer->IsRunning(*this);
}

void RoutineHandle::Stop() const {
    if (RoutineScheduler* issuer = issuer_.Get()) issuer->Stop(*this);
}

}  // namespace ks
