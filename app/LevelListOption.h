#pragma once
// LevelListOption: `kerbside --level-list ASSET` plays another level list (a LevelManager asset, such as
// the stress level's testlevels/Stress) in place of the game's own.
// Design notes:
// - The scene names its list by path (managers/LevelManager). The chosen list is loaded and checked (it
//   holds levels, each with its template), then cached under the scene's path, so the scene, the game and
//   the bot see it as the level list without knowing it was swapped; the asset files are not touched.
// - A list that does not load, or a level of it that does not, refuses the run with the asset error.

#include <string>

#include "engine/runner/RunOptions.h"

namespace ks::app {

inline constexpr const char* kLevelListFlag = "--level-list";

// The option for the command line.
GameOption LevelListOption();
// Makes the list at `path` the run's level list; false with a one-line reason.
bool UseLevelList(const std::string& path, std::string& error);

}  // namespace ks::app
