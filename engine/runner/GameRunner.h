#pragma once
// GameRunner: one run of the game as the command line asks: the engine with its systems, the asset
// folder, the data folder, the trace, an optional scenario, and the scene dump at exit.
// Design notes:
// - The engine knows nothing of the game: the program hands in the registration of the game's types.
// - Exit status: 0 when the run reached its duration, its `until` or the window was closed; 1 when a
//   script failed, the game could not start (bad assets) or a screenshot was not written; 2 for bad values
//   on the command line (including an unreadable script), when no window can be opened (no display) and
//   for a data folder that another running game holds (DataFolderLock).
// - A run that logged an error still exits 0; the error is in the trace.
// - With --autoplay the hook's pilot plays until it is finished (or the duration ends); its Finish gives
//   the exit status.
// - Without --headless the game opens a window (engine/platform) and runs on the real clock, each frame's
//   step clamped to 0.1 s, with the mouse as the finger; a --script plays in it as well.
// - Screenshots of a headless run come from a hidden window under SDL's offscreen driver that draws only
//   the frames they ask for; the clock stays the deterministic one.
// - The game's own command-line options (GameHooks::options) are applied by its `prepare` hook once its
//   types are registered and the asset folder is set, before the first scene; a refusal exits 2.
// - --stats measures each engine frame with the pilot's input and the drawing left out (FrameMeter.h)
//   and prints the figures (FrameStats.h) to standard output after the pilot's report.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/runner/RunOptions.h"

namespace ks {

class Scene;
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
    // Options the game adds to the command line (pass them to ParseCommandLine); their values are in
    // RunOptions::gameOptions.
    std::vector<GameOption> options;
    // Applies the game's options before the first scene; false with a one-line reason refuses the run.
    std::function<bool(const RunOptions&, std::string& error)> prepare;
    // For --stats: the program's heap allocations so far (its own operator new); without it operator new
    // is reported as not counted.
    std::function<uint64_t()> heapAllocations;
    // For --stats: the name of the part of the game measured on its own ("fights"), and whether the
    // scene, after a frame, is in it.
    std::string statsPhase;
    std::function<bool(const Scene&)> inStatsPhase;
};

// Runs the game; returns the process exit status.
int RunGame(const RunOptions& options, const GameHooks& hooks);

}  // namespace ks
