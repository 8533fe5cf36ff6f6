/*
 * Checks rules that span several assets, once the files themselves load. CheckGameAssets builds
 * the main scene first, then goes through each level list, following every entry to its level and
 * that level's template path. The first failure stops the run and leaves its file, JSON path and
 * reason in the shared error.
 */
#include "app/tool/GameAssetCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/services/Files.h"
#include "levels/LevelManager.h"

namespace ks::tool {
namespace {

constexpr const char* kMainScene = "Main";

bool CheckMainScene(AssetError& error) {
    const std::string file = AssetDatabase::SceneFile(kMainScene);
    if (!Files::Exists(file)) {
        error = {file, "", "expected the scene \"Main\", which the game loads at start"};
        return false;
    }
    // The scene is built for real in a throwaway object that is destroyed on return, so only the
    // result and the error remain.
    Scene scratch("check-assets");
    return AssetDatabase::BuildScene(scratch, kMainScene, &error, false);
}

bool CheckLevelList(const std::string& path, AssetError& error) {
    const std::string file = AssetDatabase::DataFile(path);
    const LevelManager* list = AssetDatabase::Load<LevelManager>(path, &error);
    if (!list) return false;
    const size_t entries = list->scriptables.size();
    // A list with 3 entries must have levelsCount 3. An empty list with a count of 0 passes.
    if (list->levelsCount != static_cast<int>(entries)) {
        error = {file, "fields.levelsCount",
                 "expected the number of entries of scriptables (" + std::to_string(entries) + "), got " +
                     std::to_string(list->levelsCount)};
        return false;
    }
    for (size_t i = 0; i < entries; ++i) {
        const std::string where = "fields.scriptables[" + std::to_string(i) + "]";
        const AssetRef<LevelScriptable>& entry = list->scriptables[i];
        if (entry.Path().empty()) {
            error = {file, where, "expected a level {\"asset\": ...}, got null"};
            return false;
        }
        const LevelScriptable* level = AssetDatabase::Load<LevelScriptable>(entry.Path(), &error);
        if (!level) return false;
        if (level->levelPrefab.Path().empty()) {
            // The error names the level's file, since the missing field is there, and its text
            // says which list entry led to it, such as fields.scriptables[1] for the second.
            error = {AssetDatabase::DataFile(entry.Path()), "fields.levelPrefab",
                     "expected the level's template {\"asset\": ...} (it is " + where + " of " + path +
                         "), got none"};
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckGameAssets(AssetError& error) {
    if (!CheckMainScene(error)) return false;
    for (const std::string& path : AssetDatabase::ListData("", "LevelManager"))
        if (!CheckLevelList(path, error)) return false;
    return true;
}

}  // namespace ks::tool
