#pragma once
// SettingsButton: the sound or vibration switch of the settings panel.
// Design notes:
// - A click flips `active` and applies it to the platform's global switch: the audio pause (Sound) or
//   the haptics enable switch (Vibration); the image shows openSprite while on, closeSprite while off.
// - The click operation is bound to the switch's Button in the authored scene (UiActions name
//   "SettingsButton.OnClickSettingButton"); the component adds no listener itself.
// - Nothing is stored. Every switch starts on, with the open image, whenever its object is created,
//   whatever the global switches hold (they live for the process): after a reload with sound paused, the
//   first press re-applies the pause and the second resumes. This is the game's behaviour, kept as is.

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
    // The switch's state.
    bool active = true;

    // Takes the Image of this object and shows openSprite.
    void Awake() override;
    // Flips the switch, applies it to the global switch and shows the matching sprite.
    void OnClickSettingButton();

private:
    void ShowSprite(const std::string& sprite);
};

}  // namespace ks
