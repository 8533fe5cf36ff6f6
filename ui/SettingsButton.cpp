#include "ui/SettingsButton.h"

#include "engine/scene/GameObject.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"

namespace ks {

void SettingsButton::Awake() {
    image.Reset(GetComponent<Image>());
    ShowSprite(openSprite);
}

void SettingsButton::OnClickSettingButton() {
    active = !active;
    if (type == SettingButtonType::Sound) Audio::SetPaused(!active);
    if (type == SettingButtonType::Vibration) Haptics::SetEnabled(active);
    ShowSprite(active ? openSprite : closeSprite);
}

void SettingsButton::ShowSprite(const std::string& sprite) {
    if (Image* target = image.Get()) target->SetSprite(sprite);
}

}  // namespace ks
