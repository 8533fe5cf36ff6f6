#pragma once
// SettingsButton: the sound or vibration switch of the settings panel.
// Design notes:
// - A click flips `active` and applies it to the platform's global switch: the audio pause (Sound) or
//   the haptics enable switch (Vibration); the image shows openSprite while on, closeSprite while off.
// - The click operation is bound to the switch's Button in the authored scene (UiActions name
//   "SettingsButton.OnClickSettingButton"); the component adds no listener itself.
// - The setting is stored (PrefManager "SoundOn" / "VibrationOn", on when absent), so it survives reloads
//   and restarts. At creation the switch takes the stored state, applies it to the global switch and
//   shows its image: after a reload with sound paused it shows off, and one press turns sound on.
//   Authored `active` is therefore overwritten at creation.
// - Known limit: the stored setting reaches the global switch when a switch is created, so a scene
//   without the settings panel (or with it authored inactive) leaves the platform's default (on).

#include <string>

#include "core/EnumController.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace ks {

class SettingsButton final : public Component {
public:
    // What this switch controls.
    SettingButtonType type = SettingButtonType::Vibration;
    // Sprite shown while the switch is on.
    std::string openSprite;
    // Sprite shown while the switch is off.
    std::string closeSprite;
    // The Image on this object, taken at creation.
    Ref<Image> image;
    // The switch's state; taken from the stored setting at creation.
    bool active = true;

    // Takes the Image of this object and the stored state, applies it and shows the matching sprite.
    void Awake() override;
    // Flips the switch, applies it to the global switch, stores it and shows the matching sprite.
    void OnClickSettingButton();

private:
    void ApplyToPlatform() const;
    void ShowSprite(const std::string& sprite);
};

}  // namespace ks
