/*
 * Closes the settings panel with a scale tween whose completion deactivates the object.
 */
#include "ui/SettingsPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace ks {

namespace {
constexpr float kCloseSeconds = 0.175f;
}

void SettingsPanel::Awake() {
    if (Button* button = closeButton.Get()) button->onClick.AddListener(*this, [this] { Close(); });
}

void SettingsPanel::Close() {
    GameObject& panel = gameObject();
    Tween::Kill(panel);
    Tween::Scale(transform(), Vector3::Zero(), kCloseSeconds)
        .From(Vector3::One())
        .SetEase(Ease::InBack)
        .SetId(panel)
        .OnComplete([target = Ref<GameObject>(&panel)] {
            // The Ref is resolved again here because the panel may be gone by the time the tween
            // ends.
            if (GameObject* object = target.Get()) object->SetActive(false);
        });
}

}  // namespace ks
