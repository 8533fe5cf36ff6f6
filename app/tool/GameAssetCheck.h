#pragma once
// GameAssetCheck: what the game itself needs of the assets beyond each file being well formed, checked by
// `kerbside-tool check-assets` after every file has loaded, so that assets that pass are assets that run:
// - the scene "Main" exists and builds (the game loads nothing else);
// - every level list (LevelManager asset) counts its entries right (levelsCount), has no empty entry,
//   and each of its levels names its template (levelPrefab).
// Each failure names the file and the JSON path, like the loader's own errors.

#include "engine/assets/AssetError.h"

namespace ks::tool {

// False with the first problem in `error`; the asset root must be set.
bool CheckGameAssets(AssetError& error);

}  // namespace ks::tool
