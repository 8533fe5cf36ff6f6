#pragma once
// AttackPanel: the combat HUD's health bar, magazine and kill counters, and its reload button.
// Design notes:
// - At creation it listens to the reload button (which raises the hub's PlayerReload, even with a full
//   magazine) and subscribes to the game manager's GameStart. It subscribes at creation rather than
//   before its first frame because the screen manager hides the panel before that frame and shows it
//   only inside GameStart, too late for a subscription made then.
// - At GameStart it takes the player (through the hub's GetPlayerTransform), the player's gun and the
//   level root of the level list; all are weak handles. Until then, and without a gun, it shows nothing.
// - Every frame: magazine "count/limit", kills "kills/enemies" and the health bar's fill (health over
//   full health, clamped to [0, 1], 0 when full health is 0). Labels are rewritten only when a number
//   changes, so a steady HUD costs no allocation.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ks {

class LevelController;
class PlayerController;
class WeaponController;

class AttackPanel : public Component {
public:
    Ref<Image> healthBarImage;
    Ref<Button> reloadButton;
    Ref<Text> magazineText;
    Ref<Text> killedEnemyCount;

    // The health bar's fill for this health.
    static float HealthFill(float health, float healthMax);

    void Awake() override;
    void Update() override;

    // Handler of GameStart.
    void OnGameStart();
    // Click handler of the reload button.
    void OnReload();

private:
    Ref<PlayerController> playerController;
    Ref<LevelController> levelController;
    Ref<WeaponController> weaponController;
    int64_t shownMagazine_ = -1;
    int64_t shownKills_ = -1;
};

}  // namespace ks
