/*
 * Shows the magazine, kill count and health during play and forwards the reload button to the hub.
 * The game-start event resolves the level, player and weapon references, and each frame then reads
 * current values through them. Labels are rebuilt only when their numbers change.
 */
#include "player/AttackPanel.h"

#include <string>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/math/Mathf.h"
#include "levels/LevelController.h"
#include "levels/ZelmManagers.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"

namespace ks {

namespace {
// Two 32-bit counts in one number, to see whether a label must change.
int64_t Pair(int32_t a, int32_t b) {
    // For example, 7 and 30 give 7 * 2^32 + 30 = 30064771102. The unsigned cast stops a negative b
    // from sign-extending over the upper half that holds a.
    return (static_cast<int64_t>(a) << 32) | static_cast<uint32_t>(b);
}
}  // namespace

float AttackPanel::HealthFill(float health, float healthMax) {
    // A maximum of 0 shows an empty bar instead of dividing by zero.
    if (healthMax == 0.f) return 0.f;
    return Mathf::Clamp01(health / healthMax);
}

void AttackPanel::Awake() {
    if (Button* button = reloadButton.Get()) button->onClick.AddListener(*this, [this] { OnReload(); });
    GameManager::Instance().GameStart.Add(*this, &AttackPanel::OnGameStart);
}

void AttackPanel::OnGameStart() {
    if (const ks::LevelManager* levels = ZelmManagers::Instance().LevelManager())
        levelController.Reset(levels->LevelController());
    Transform* player = ActionManager::GetPlayerTransform.Call();
    // A missing player or controller resets both references to null, which Update checks before
    // reading.
    PlayerController* controller = player ? player->gameObject().GetComponent<PlayerController>() : nullptr;
    playerController.Reset(controller);
    weaponController.Reset(controller ? controller->WeaponController() : nullptr);
}

void AttackPanel::Update() {
    const WeaponController* gun = weaponController.Get();
    // Without a weapon the kill count and health bar also keep their last contents.
    if (!gun) return;
    const WeaponSettings& settings = gun->WeaponSettings();
    if (Text* text = magazineText.Get()) {
        const int64_t magazine = Pair(settings.bulletCount, settings.bulletLimit);
        if (magazine != shownMagazine_) {
            shownMagazine_ = magazine;
            text->SetText(std::to_string(settings.bulletCount) + "/" + std::to_string(settings.bulletLimit));
        }
    }
    const PlayerController* player = playerController.Get();
    if (!player) return;
    const PlayerData& data = player->PlayerData();
    if (Text* text = killedEnemyCount.Get()) {
        const LevelController* level = levelController.Get();
        // Without a level the total counts as 0, so three kills read "3/0".
        const int32_t total = level ? level->TotalEnemyCount() : 0;
        const int64_t kills = Pair(data.killedEnemyCount, total);
        if (kills != shownKills_) {
            shownKills_ = kills;
            text->SetText(std::to_string(data.killedEnemyCount) + "/" + std::to_string(total));
        }
    }
    if (Image* bar = healthBarImage.Get())
        bar->SetFillAmount(HealthFill(data.playerHealth, data.playerHealthMax));
}

void AttackPanel::OnReload() {
    ActionManager::PlayerReload.Raise();
}

}  // namespace ks
