#include "core/GameManager.h"

#include <climits>

#include "core/ActionManager.h"
#include "core/StringUtil.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/Tween.h"

namespace ks {

namespace {

// The level number as the preference facade (persistence/PrefManager) keeps it: 1 when absent. Core sits
// below persistence/, so the transitions go to the store itself.
int StoredLevel() {
    return PreferenceStore::Current().GetInt(StringUtil::PREF_LEVEL, 1);
}

void StoreLevel(int level) {
    PreferenceStore::Current().SetInt(StringUtil::PREF_LEVEL, level);
}

// The level number stops at the ends of its range instead of wrapping (signed overflow is undefined,
// and in practice turns the last level into a negative one).
int Stepped(int level, int step) {
    int out = 0;
    if (__builtin_add_overflow(level, step, &out)) return step > 0 ? INT_MAX : INT_MIN;
    return out;
}

}  // namespace

void GameManager::Awake() {
    GameStart.Add(*this, &GameManager::Init);
    GameWin.Add(*this, &GameManager::GameEndWin);
    GameFail.Add(*this, &GameManager::GameEndFail);
}

void GameManager::NextLevel() {
    StoreLevel(Stepped(StoredLevel(), 1));
    RestartLevel();
}

void GameManager::PreviousLevel() {
    StoreLevel(Stepped(StoredLevel(), -1));
    RestartLevel();
}

void GameManager::RestartLevel() {
    ActionManager::ClearActionManagerData();
    Tween::CompleteAll(CompleteCallbacks::Own);
    SceneManager::LoadScene(StringUtil::SCENE_NAME);
}

void GameManager::Init() {
    executeGame = true;
}

void GameManager::GameEndWin() {
    executeGame = false;
}

void GameManager::GameEndFail() {
    executeGame = false;
}

void GameManager::GameEnd() {
    executeGame = false;
}

}  // namespace ks
