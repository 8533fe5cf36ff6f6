#pragma once
// Autoplay: the hook that hands the runner its pilot for `kerbside --autoplay`.

#include <memory>

#include "engine/runner/GameRunner.h"

namespace ks::autoplay {

// The bot for a run: options.levels levels, with a progress line when standard error is a terminal.
std::unique_ptr<RunPilot> MakePilot(const RunOptions& options);

}  // namespace ks::autoplay
