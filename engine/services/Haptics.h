#pragma once
// Haptics: the selection and light-impact pulses and their global enable switch.
// There is no vibration device on desktop, so pulses are counted; a listener (the trace) may record them.
// A pulse while haptics are off is neither counted nor reported. The switch lives for the process.

#include <functional>

namespace ks::Haptics {

enum class Pulse { Selection, LightImpact };

void Selection();
void LightImpact();
// Plays a pulse of either kind.
void Play(Pulse pulse);

void SetEnabled(bool enabled);
bool Enabled();

// Pulses played (while enabled) since the last ResetCounts.
int Count(Pulse pulse);
void ResetCounts();

// Called for every pulse played; empty clears.
void SetListener(std::function<void(Pulse)> listener);

}  // namespace ks::Haptics
