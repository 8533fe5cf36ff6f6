#include "core/GameManager.h"

#include "core/ActionManager.h"
#include "core/StringUtil.h"
#include "engine/tween/Tween.h"
#include "persistence/PrefManager.h"

namespace ks {

void GameManager::Awake() {
    GameStart.Add(*this, &GameManager::Init);
    GameWin.Add(*this, &GameManager::GameEndWin);
    GameFail.Add(*this, &GameManager::GameEndFail);
}

void GameManager::NextLevel() {
    PrefManager::SetLevel(PrefManager::GetLevel() + 1);
    RestartLevel();
}

void GameManager::PreviousLevel() {
    PrefManager::SetLevel(PrefManager::GetLevel() - 1);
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
