/*
 * Fills the panel's fixed labels and connects the start button to OnStartLevel. A missing label is
 * skipped silently, but a missing button is logged, since nothing else here calls that handler.
 */
#include "merge/MergePanel.h"

#include "core/ActionManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace ks {

void MergePanel::Awake() {
    if (Text* text = damageInfoText.Get()) text->SetText("Damage: ");
    if (Text* text = fireRateInfoText.Get()) text->SetText("Fire Rate: ");
    if (Text* text = healthInfoText.Get()) text->SetText("Health: ");
    if (Button* button = startLevelButton.Get())
        button->onClick.AddListener(*this, [this] { OnStartLevel(); });
    else
        Log::Warning("MergePanel \"" + transform().Path() + "\" has no startLevelButton");
}

void MergePanel::OnStartLevel() {
    gameObject().SetActive(false);
    ActionManager::StartLevel.Raise();
}

}  // namespace ks
