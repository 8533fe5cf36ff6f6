#pragma once
// GameRunner: one run of the game as the command line asks: the engine with its systems, the asset
// folder, the data folder, the trace, an optional scenario, and the scene dump at exit.
// Design notes:
// - The engine knows nothing of the game: the program hands in the registration of the game's types.
// - Exit status: 0 when the run reached its duration or its `until`, 1 when a script failed or the game
//   could not start (bad assets), 2 for bad values on the command line (including an unreadable script)
//   and for a data folder that another running game holds (DataFolderLock).
// - A run that logged an error still exits 0; the error is in the trace.
// - With --autoplay the hook's pilot plays until it is finished (or the duration ends); its Finish gives
//   the exit status.
// - Without a window (this build has none) a run without --headless runs headless too, and says so.

#include <functional>
#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/runner/RunOptions.h"

namespace ks {

class TypeRegistry;

// A player made of code that drives a whole run (kerbside --autoplay): fed like any input source, it
// says when it is done, and reports once after the last frame.
class RunPilot : public InputSource {
public:
    // The run can end (every level played, or the pilot gave up).
    virtual bool Finished() const = 0;
    // After the last frame: prints the pilot's report; returns the run's exit status.
    virtual int Finish() = 0;
    // Game seconds the run may last at most, unless --duration says otherwise.
    virtual double TimeLimit() const = 0;
};

struct GameHooks {
    // Registers the game's component, record and data types (after the engine's).
    std::function<void(TypeRegistry&)> registerTypes;
    // The scene a run starts with.
    std::string firstScene = "Main";
    // Makes the pilot of --autoplay; without it --autoplay is refused.
    std::function<std::unique_ptr<RunPilot>(const RunOptions&)> autoplay;
};

// Runs the game; returns the process exit status.
int RunGame(const RunOptions& options, const GameHooks& hooks);

}  // namespace ks
