#pragma once
// CanvasManager: the screen manager. It shows the level number and the money, opens the settings
// panel, shows the combat HUD when the fight starts and pops up the win or fail panel at the end.
// Design notes:
// - The panels are authored; this component only switches them on and animates their scale. Nothing is
//   hidden again within a scene: every scene load starts from ClosePanels.
// - Pop-ups (win, fail, settings opener) grow from scale 0 to 1 with an out-back ease. Each carries the
//   panel object's id and first kills the panel's previous scale tween, so a replayed pop-up (GameWin
//   twice) starts over cleanly and an opener cuts a running close short.
// - The money counter: the stored money changes at once, only the label counts up (0.7 s, the tween
//   library's default ease, id = this component). A second SetMoney first completes the running count,
//   so the label snaps to the first total before counting on to the new one.
// - Absent labels are skipped; without moneyText SetMoney changes nothing at all, not even the store.
// - The listeners and tweens are bound to this component (and the label by weak handle), so nothing
//   calls into it after it is destroyed.

#include "core/GameManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ks {

class CanvasManager final : public MonoSingleton<CanvasManager> {
public:
    // A panel of the screen, not switched by this component.
    Ref<GameObject> gamePanel;
    // The combat HUD.
    Ref<GameObject> attackPanel;
    // The win panel, with its next button.
    Ref<GameObject> gameWinPanel;
    // The fail panel, with its retry button.
    Ref<GameObject> gameFailPanel;
    // The settings panel.
    Ref<GameObject> settingsPanel;
    // Opens the settings panel.
    Ref<Button> settingsButton;
    // "Lv. <n>"; may be absent.
    Ref<Text> levelText;
    // The money; may be absent.
    Ref<Text> moneyText;
    // Not used.
    Ref<Text> loadingText;
    // Taken before the first frame (not authored).
    Ref<GameManager> gameManager;

    // Adds the settings opener to settingsButton and SetMoney to the hub.
    void Awake() override;
    // Shows the level and the money, hides the panels and subscribes to the game manager's events.
    void Start() override;

    // The parent of moneyText, a target for effects that fly to the money display; null without one.
    Transform* GetMoneyArea() const;

    // Hub SetMoney: adds money to the stored money and counts the label up to the new total.
    void SetMoney(float money);

private:
    void SetLevelText();
    void ClosePanels();
    void GameStart();
    void GameWin();
    void GameFail();
    void OpenSettings();
    // Activates the panel and grows it from 0 to 1 over `duration`.
    static void PopUp(GameObject& panel, float duration);
};

}  // namespace ks
