/*
 * Ties the names used in authored files to the C++ component types, their fields and one click
 * operation. Each Component call names a type, and the Field calls chained to it pair an authored
 * name with a member pointer. The strings are the contract with the files: renaming a C++ member
 * leaves them valid, while changing a string cuts the link to data that still uses the old one.
 */
#include "ui/ScreenTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "ui/CanvasManager.h"
#include "ui/GameEndButton.h"
#include "ui/ProgressBar.h"
#include "ui/Rotate.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsPanel.h"
#include "ui/StartButton.h"

namespace ks {

void RegisterScreenTypes(TypeRegistry& registry) {
    // gameManager is taken at start, and the settings switch's image at creation: neither is authored.
    // The switch's `type` is written "settingButtonType", since "type" names the component in the files.
    registry.Component<CanvasManager>("CanvasManager")
        .Field("gamePanel", &CanvasManager::gamePanel)
        .Field("attackPanel", &CanvasManager::attackPanel)
        .Field("gameWinPanel", &CanvasManager::gameWinPanel)
        .Field("gameFailPanel", &CanvasManager::gameFailPanel)
        .Field("settingsPanel", &CanvasManager::settingsPanel)
        .Field("settingsButton", &CanvasManager::settingsButton)
        .Field("levelText", &CanvasManager::levelText)
        .Field("moneyText", &CanvasManager::moneyText)
        .Field("loadingText", &CanvasManager::loadingText);
    registry.Component<StartButton>("StartButton");
    registry.Component<GameEndButton>("GameEndButton").Field("buttonType", &GameEndButton::buttonType);
    registry.Component<SettingsButton>("SettingsButton")
        .Field("settingButtonType", &SettingsButton::type)
        .Field("openSprite", &SettingsButton::openSprite)
        .Field("closeSprite", &SettingsButton::closeSprite)
        .Field("active", &SettingsButton::active);
    registry.Component<SettingsPanel>("SettingsPanel").Field("closeButton", &SettingsPanel::closeButton);
    // collectedObjects can be authored, but ProgressBar::Start sets it to 0 once a level exists,
    // so an authored count lasts only without one.
    registry.Component<ProgressBar>("ProgressBar")
        .Field("progressBar", &ProgressBar::progressBar)
        .Field("totalCollectable", &ProgressBar::totalCollectable)
        .Field("collectedObjects", &ProgressBar::collectedObjects);
    registry.Component<Rotate>("Rotate").Field("x", &Rotate::x).Field("y", &Rotate::y).Field("z", &Rotate::z);

    // SettingsButton::Awake adds no click listener, so authored buttons reach the switch through
    // this pair of names.
    UiActions::Register<SettingsButton>("SettingsButton", "OnClickSettingButton",
                                        &SettingsButton::OnClickSettingButton);
}

}  // namespace ks
