#pragma once
// LevelListAuthoring: the authoring command behind "kerbside-tool levels find".
// Design notes:
// - Rebuilds the level list asset from every LevelScriptable in the asset folder "Levels", ordered by the
//   number in their names (LevelManager::FindLevels), and writes it back.
// - An existing list keeps its hand-authored loopStartLevelIndex; a missing one is created. A list file
//   that exists but does not load is an error and is left untouched.

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"

namespace ks {

// Where the game's scene expects the level list.
inline constexpr const char* kDefaultLevelListPath = "managers/LevelManager";

// Rebuilds the list at listPath; `ordered` receives the level asset paths in play order.
bool RebuildLevelList(const std::string& listPath, std::vector<std::string>& ordered, AssetError& error);

}  // namespace ks
