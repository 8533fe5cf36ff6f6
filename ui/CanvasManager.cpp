/*
 * Connects the canvas to the game: Awake hooks the settings button and the hub's money call, and
 * Start hooks the game manager's win, fail and start events. Each event then switches a panel on,
 * and the win and fail panels also grow by a tween. Money goes to PrefManager first and reaches
 * the label afterwards through a counting tween. Tweens carry the id of the panel or of this
 * component, which is how a new one finds and ends the one before.
 */
#include "ui/CanvasManager.h"

#include <string>

#include "core/ActionManager.h"
#include "core/EnumExtension.h"
#include "engine/tween/Tween.h"
#include "persistence/PrefManager.h"

namespace ks {

namespace {

constexpr float kEndPopUpSeconds = 0.35f;
constexpr float kSettingsPopUpSeconds = 0.25f;
constexpr float kMoneyCountSeconds = 0.7f;

void ShowMoney(const Ref<Text>& label, float money) {
    if (Text* text = label.Get()) text->SetText(EnumExtension::ToMoney(money));
}

}  // namespace

void CanvasManager::Awake() {
    if (Button* button = settingsButton.Get()) button->onClick.AddListener(*this, [this] { OpenSettings(); });
    ActionManager::SetMoney.Add(*this, &CanvasManager::SetMoney);
}

void CanvasManager::Start() {
    SetLevelText();
    ClosePanels();
    ShowMoney(moneyText, PrefManager::GetMoney());
    GameManager& manager = GameManager::Instance();
    gameManager.Reset(&manager);
    manager.GameWin.Add(*this, &CanvasManager::GameWin);
    manager.GameFail.Add(*this, &CanvasManager::GameFail);
    manager.GameStart.Add(*this, &CanvasManager::GameStart);
}

Transform* CanvasManager::GetMoneyArea() const {
    const Text* text = moneyText.Get();
    return text ? text->transform().Parent() : nullptr;
}

void CanvasManager::SetMoney(float money) {
    Tween::Complete(*this);
    if (!moneyText) return;
    const float start = PrefManager::GetMoney();
    // With 100 stored, SetMoney(50) writes 150 here and the label then counts from 100 to 150. A
    // further call during the count reads 150, so no amount is lost.
    PrefManager::SetMoney(start + money);
    Tween::Float(start, start + money, kMoneyCountSeconds,
                 [label = moneyText](float value) { ShowMoney(label, value); })
        .SetId(*this)
        .SetLink(*this)
        // The store is read again at the end: it holds the total even if something else changed it.
        .OnComplete([label = moneyText] { ShowMoney(label, PrefManager::GetMoney()); });
}

void CanvasManager::SetLevelText() {
    if (Text* text = levelText.Get()) text->SetText("Lv. " + std::to_string(PrefManager::GetLevel()));
}

void CanvasManager::ClosePanels() {
    for (const Ref<GameObject>* panel : {&attackPanel, &gameWinPanel, &settingsPanel, &gameFailPanel})
        if (GameObject* object = panel->Get()) object->SetActive(false);
}

void CanvasManager::GameStart() {
    if (GameObject* panel = attackPanel.Get()) panel->SetActive(true);
}

void CanvasManager::GameWin() {
    if (GameObject* panel = gameWinPanel.Get()) PopUp(*panel, kEndPopUpSeconds);
}

void CanvasManager::GameFail() {
    if (GameObject* panel = gameFailPanel.Get()) PopUp(*panel, kEndPopUpSeconds);
}

void CanvasManager::OpenSettings() {
    GameObject* panel = settingsPanel.Get();
    if (!panel) return;
    Tween::Kill(*panel);
    // The panel appears when the growth starts, already at scale 0.
    Tween::Scale(panel->transform(), Vector3::One(), kSettingsPopUpSeconds)
        .From(Vector3::Zero())
        .SetEase(Ease::OutBack)
        .SetId(*panel)
        .OnStart([target = Ref<GameObject>(panel)] {
            // The panel is held by a weak handle and looked up again, because it may be destroyed
            // before the tween starts.
            if (GameObject* object = target.Get()) object->SetActive(true);
        });
}

void CanvasManager::PopUp(GameObject& panel, float duration) {
    // Activated at once, whereas OpenSettings leaves this to the tween's start; callers can rely
    // on the panel being switched on when PopUp returns.
    panel.SetActive(true);
    Tween::Kill(panel);
    Tween::Scale(panel.transform(), Vector3::One(), duration)
        .From(Vector3::Zero())
        .SetEase(Ease::OutBack)
        .SetId(panel);
}

}  // namespace ks
