/*
 * Builds the level list in a fresh LevelManager instead of changing the cached asset, carries over
 * the loop start, and saves the result over the old file.
 */
#include "levels/LevelListAuthoring.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/services/Files.h"
#include "levels/LevelManager.h"

namespace ks {

bool RebuildLevelList(const std::string& listPath, std::vector<std::string>& ordered, AssetError& error) {
    ordered.clear();
    const TypeInfo* type = TypeRegistry::Instance().Find<LevelManager>();
    if (!type) {
        error = {AssetDatabase::DataFile(listPath), "", "expected the LevelManager type to be registered"};
        return false;
    }
    const std::string file = AssetDatabase::DataFile(listPath);
    LevelManager list;
    if (Files::Exists(file)) {
        const LevelManager* existing = AssetDatabase::Load<LevelManager>(listPath, &error);
        // Returning here, before the save, keeps an unreadable list from being replaced by one
        // whose loop start is back at 0.
        if (!existing) return false;
        list.loopStartLevelIndex = existing->loopStartLevelIndex;
    }
    list.FindLevels();
    // Filled before the save, so the paths are there even when saving fails and the result is
    // false.
    for (const AssetRef<LevelScriptable>& level : list.scriptables) ordered.push_back(level.Path());

    const size_t slash = file.rfind('/');
    if (slash != std::string::npos) Files::CreateFolders(file.substr(0, slash));
    if (!AssetDatabase::SaveData(listPath, &list, *type, &error)) return false;
    // The cached list (if any) is stale now; the next load reads the file just written.
    AssetDatabase::ClearCache();
    return true;
}

}  // namespace ks
