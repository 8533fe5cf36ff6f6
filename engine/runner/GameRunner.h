#pragma once
// GameRunner: one run of the game as the command line asks: the engine with its systems, the asset
// folder, the data folder, the trace, an optional scenario, and the scene dump at exit.
// Design notes:
// - The engine knows nothing of the game: the program hands in the registration of the game's types.
// - Exit status: 0 when the run reached its duration or its `until`, 1 when a script failed or the game
//   could not start (bad assets), 2 for bad values on the command line (including an unreadable script)
//   and for a data folder that another running game holds (DataFolderLock).
// - A run that logged an error still exits 0; the error is in the trace.
// - Without a window (this build has none) a run without --headless runs headless too, and says so.

#include <functional>

#include "engine/runner/RunOptions.h"

namespace ks {

class TypeRegistry;

struct GameHooks {
    // Registers the game's component, record and data types (after the engine's).
    std::function<void(TypeRegistry&)> registerTypes;
    // The scene a run starts with.
    std::string firstScene = "Main";
};

// Runs the game; returns the process exit status.
int RunGame(const RunOptions& options, const GameHooks& hooks);

}  // namespace ks
