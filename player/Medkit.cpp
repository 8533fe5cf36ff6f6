/*
 * Counts button presses down on a label and passes each on as MedkitUsed, leaving the healing to
 * the listeners.
 */
#include "player/Medkit.h"

#include <string>

#include "core/ActionManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace ks {

void Medkit::Awake() {
    ShowCount();
    if (Button* button = GetComponent<Button>())
        button->onClick.AddListener(*this, [this] { OnMedkitUsed(); });
}

void Medkit::OnMedkitUsed() {
    medkitCount -= 1;
    ShowCount();
    ActionManager::MedkitUsed.Raise();
}

void Medkit::ShowCount() const {
    // Without a label only the display is skipped; the count goes on.
    if (Text* text = medkitCountText.Get()) text->SetText(std::to_string(medkitCount));
}

}  // namespace ks
