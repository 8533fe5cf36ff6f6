/*
 * Describes the command-line option for choosing a level list and puts the chosen list in place of
 * the default. UseLevelList checks everything first and loads the list under the default path
 * last, so a refused list leaves that entry as it was.
 */
#include "app/LevelListOption.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/services/Files.h"
#include "levels/LevelListAuthoring.h"
#include "levels/LevelManager.h"

namespace ks::app {

GameOption LevelListOption() {
    return {kLevelListFlag,
            "Play the level list ASSET (a LevelManager asset path) in place of the game's own "
            "(managers/LevelManager); testlevels/Stress is the 200-enemy stress level, measured with "
            "--headless --autoplay --levels 1 --stats --level-list testlevels/Stress",
            "ASSET"};
}

bool UseLevelList(const std::string& path, std::string& error) {
    const std::string prefix = std::string(kLevelListFlag) + " " + path + ": ";
    AssetError assetError;
    const LevelManager* list = AssetDatabase::Load<LevelManager>(path, &assetError);
    if (!list) {
        error = prefix + assetError.Message();
        return false;
    }
    if (list->scriptables.empty() || list->levelsCount < 1) {
        error = prefix + "the list holds no level";
        return false;
    }
    // Loads each level and its template now, so a broken late entry stops the run at the start and
    // not when play reaches it.
    for (const AssetRef<LevelScriptable>& level : list->scriptables) {
        const LevelScriptable* scriptable = AssetDatabase::Load<LevelScriptable>(level.Path(), &assetError);
        if (!scriptable || !AssetDatabase::LoadTemplate(scriptable->levelPrefab.Path(), &assetError)) {
            error = prefix + assetError.Message();
            return false;
        }
    }
    // The default list is already loaded under its own path by the check above, so there is
    // nothing to swap.
    if (path == kDefaultLevelListPath) return true;
    std::string text;
    if (!Files::ReadText(AssetDatabase::DataFile(path), text, &error)) {
        error = prefix + error;
        return false;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find<LevelManager>();
    // Parses the chosen file's text again, this time under the default path. Later loads of that
    // path then get this content.
    if (!type || !AssetDatabase::LoadDataFromText(text, kDefaultLevelListPath, type, &assetError)) {
        error = prefix + (type ? assetError.Message() : "no LevelManager type is registered");
        return false;
    }
    return true;
}

}  // namespace ks::app
