#pragma once
// KerbsideHooks: what the kerbside program hands the runner: the game's types, the bot of --autoplay,
// the game's own options (--level-list), and the fights as the part of a run --stats measures on its own.
// The program adds its heap counter (engine/heapcount); tests use these hooks without it.

#include "engine/runner/GameRunner.h"

namespace ks::app {

GameHooks KerbsideHooks();

// A fight is running: the scene's game manager is between GameStart and the win or the fail.
bool InFight(const Scene& scene);

}  // namespace ks::app
