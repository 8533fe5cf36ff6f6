/*
 * Counts pulses by kind and hands each to an optional listener, all through one process-wide state
 * built on first use.
 */
#include "engine/services/Haptics.h"

namespace ks::Haptics {
namespace {

struct State {
    bool enabled = true;
    int counts[2] = {0, 0};
    std::function<void(Pulse)> listener;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void Play(Pulse pulse) {
    State& state = Get();
    if (!state.enabled) return;
    // The enum value is the index, so counts needs one slot per Pulse kind. Counting first means a
    // listener that calls Count already sees this pulse.
    ++state.counts[static_cast<int>(pulse)];
    if (state.listener) state.listener(pulse);
}

void Selection() {
    Play(Pulse::Selection);
}
void LightImpact() {
    Play(Pulse::LightImpact);
}
void SetEnabled(bool enabled) {
    Get().enabled = enabled;
}
bool Enabled() {
    return Get().enabled;
}
int Count(Pulse pulse) {
    return Get().counts[static_cast<int>(pulse)];
}
void ResetCounts() {
    Get().counts[0] = Get().counts[1] = 0;
}
void SetListener(std::function<void(Pulse)> listener) {
    Get().listener = std::move(listener);
}

}  // namespace ks::Haptics
