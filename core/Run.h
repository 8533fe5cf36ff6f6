#pragma once
// Run: the delayed call on which every timed effect of the game rests.
// Design notes:
// - After(delay, action) starts a routine on the host, ZelmManagers::Instance(), that waits `delay`
//   seconds of scaled game time and then calls the action; it resumes at the first frame at or after the
//   deadline, so 0 means the next frame.
// - The call belongs to the registry's object, not to the caller: it survives the caller being disabled
//   or destroyed, and dies (never runs) when the registry goes with its scene. A caller whose state the
//   action touches captures a Ref to itself and checks it.
// - The action is taken when After is called; an empty action waits and then does nothing.
// - The registry (levels/ZelmManagers.h) sits above core, so the game installs it as the host once, with
//   its types (RegisterLevelTypes). Without a host, After logs an error and drops the call.
// - The handle is a RoutineHandle, which knows the scheduler that issued it: one kept past a scene reload
//   reads as ended and cannot stop a call of the next scene.
// - The routine frame comes from the routine free list, and the action is held inline (up to 40 bytes of
//   capture: a Ref, a kind and a pointer or two), so a delayed call from warm storage allocates nothing.

#include "engine/runtime/Routine.h"
#include "engine/tween/InlineFunction.h"

namespace ks {

class Component;

// A started delayed call.
using RunHandle = RoutineHandle;
// What a delayed call runs: any callable, held inline when its capture is small.
using RunAction = InlineFunction<void()>;

namespace Run {

// Where delayed calls run: the scene's manager registry, found or created.
using HostProvider = Component& (*)();
void SetHost(HostProvider provider);

// Calls action after `delay` seconds of game time.
RunHandle After(float delay, RunAction action);
// Stops a pending delayed call; a finished or stale handle is harmless.
void Stop(const RunHandle& handle);
// True while the delayed call waits.
bool IsPending(const RunHandle& handle);

}  // namespace Run
}  // namespace ks
