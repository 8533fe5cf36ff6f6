#include "levels/LevelManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "levels/LevelController.h"
#include "persistence/PrefManager.h"

namespace ks {

void LevelManager::LevelManagerAwake() {
    ClearLevelsOnScene();
    if (levelsCount <= 0) {
        Log::Warning("Any LevelScriptable Couldnt Found On Resources");
        return;
    }
    LoadLevel();
}

void LevelManager::LoadLevel() {
    Log::Info("Level Loading");
    const int index = ChooseLevelIndex(PrefManager::GetLevel(), levelsCount, loopStartLevelIndex);
    // levelsCount is authored beside the list; an index past the list's real end is a missing entry.
    const bool inList = index >= 0 && index < static_cast<int>(scriptables.size());
    const LevelScriptable* entry = inList ? scriptables[static_cast<size_t>(index)].Get() : nullptr;
    if (!entry) {
        Log::Warning("LevelScriptable couldnt found, Level cant create");
        return;
    }
    const Template* prefab = entry->levelPrefab.Get();
    if (!prefab) {
        Log::Warning("Prefab couldnt found on LevelScriptable, Level cant create");
        return;
    }
    Log::Info("Level Loading 2");

    activeLevelIndex = index;
    GameObject& root = Instantiate(*prefab);
    ks::LevelController* controller = root.GetComponent<ks::LevelController>();
    if (controller) {
        controller->SetActiveLevelScriptable(scriptables[static_cast<size_t>(index)]);
    } else {
        Log::Warning("Level template \"" + prefab->Path() +
                     "\" has no LevelController on its root object \"" + prefab->Name() + "\"");
    }
    level = scriptables[static_cast<size_t>(index)];
    levelController.Reset(controller);
}

void LevelManager::ClearLevelsOnScene() {
    Scene& scene = SceneManager::ActiveScene();
    const std::vector<ks::LevelController*> leftovers = scene.FindObjectsOfType<ks::LevelController>();
    for (ks::LevelController* leftover : leftovers) {
        GameObject& object = leftover->gameObject();
        // Destroying is deferred to the end of the frame; deactivating first keeps the leftover from
        // waking, starting or being found by anyone in the meantime.
        object.SetActive(false);
        scene.Destroy(object);
    }
    if (!leftovers.empty()) Log::Info(std::to_string(leftovers.size()) + " levels deleted!");
}

void LevelManager::FindLevels() {
    std::vector<AssetRef<LevelScriptable>> found = AssetDatabase::LoadAll<LevelScriptable>("Levels");
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return ExtractNumber(a.Name()) < ExtractNumber(b.Name());
    });
    scriptables = std::move(found);
    levelsCount = static_cast<int>(scriptables.size());
}

int LevelManager::ExtractNumber(std::string_view s) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto it = std::find_if(s.begin(), s.end(), isDigit);
    long long value = 0;
    for (; it != s.end() && isDigit(*it); ++it) {
        // A number too long for an int saturates rather than wrapping into a wrong order.
        value = std::min<long long>(value * 10 + (*it - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

std::optional<int> LevelManager::IndexFromRule(int storedLevel, int levelCount, int loopStart) {
    if (levelCount <= 0) return std::nullopt;
    const long long previous = static_cast<long long>(storedLevel) - 1;
    long long index;
    if (previous < levelCount) {
        index = previous;
    } else {
        const long long k = previous % levelCount + 1;
        index = k + loopStart < levelCount ? k + loopStart : k;
    }
    if (index < 0 || index >= levelCount) return std::nullopt;
    return static_cast<int>(index);
}

int LevelManager::ChooseLevelIndex(int storedLevel, int levelCount, int loopStart) {
    if (std::optional<int> index = IndexFromRule(storedLevel, levelCount, loopStart)) return *index;
    if (levelCount <= 0) return 0;
    // Some level must be created and the stored number stays as it is. A number below 1 (only
    // PreviousLevel reaches it) starts the list over.
    if (storedLevel < 1) return 0;
    const long long k = (static_cast<long long>(storedLevel) - 1) % levelCount + 1;
    // k = N closes a round of the loop: take the loop start itself, so the round goes on to s instead of
    // showing the last level once more (with N = 4 and s = 1, L = 8 is level index 1, not 3 again).
    if (k == levelCount) return std::clamp(loopStart, 0, levelCount - 1);
    // Otherwise a negative loop start put k + s below the list: take the level the list would reach
    // without a loop start, (L - 1) mod N.
    return static_cast<int>(k - 1);
}

void LevelManager::SetLevel(int levelIndex) {
    PrefManager::SetLevel(levelIndex);
}

void LevelManager::SetMoney(int moneyCount) {
    PrefManager::SetMoney(PrefManager::GetMoney() + static_cast<float>(moneyCount));
}

}  // namespace ks
