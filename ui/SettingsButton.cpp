#include "ui/SettingsButton.h"

#include "engine/scene/GameObject.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "persistence/PrefManager.h"

namespace ks {

void SettingsButton::Awake() {
    image.Reset(GetComponent<Image>());
    // The stored setting is the switch's state. Applying it here is what makes a restart honour it;
    // after a reload it re-applies what is already in force.
    active = type == SettingButtonType::Sound ? PrefManager::GetSoundOn() : PrefManager::GetVibrationOn();
    ApplyToPlatform();
    ShowSprite(active ? openSprite : closeSprite);
}

void SettingsButton::OnClickSettingButton() {
    active = !active;
    ApplyToPlatform();
    if (type == SettingButtonType::Sound) PrefManager::SetSoundOn(active);
    if (type == SettingButtonType::Vibration) PrefManager::SetVibrationOn(active);
    ShowSprite(active ? openSprite : closeSprite);
}

void SettingsButton::ApplyToPlatform() const {
    if (type == SettingButtonType::Sound) Audio::SetPaused(!active);
    if (type == SettingButtonType::Vibration) Haptics::SetEnabled(active);
}

void SettingsButton::ShowSprite(const std::string& sprite) {
    if (Image* target = image.Get()) target->SetSprite(sprite);
}

}  // namespace ks
