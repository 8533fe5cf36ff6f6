#pragma once
// LevelScriptable: one level, an authored data asset named "Level <number>" in the asset folder "Levels"
// (assets/Levels/Level 1.asset.json). It only points at the level's template, whose root carries a
// LevelController.

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"

namespace ks {

struct LevelScriptable {
    // The level's template.
    AssetRef<Template> levelPrefab;
};

}  // namespace ks
