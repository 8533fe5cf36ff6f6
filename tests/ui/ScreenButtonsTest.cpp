// The start button, the end-of-level buttons and the sound and vibration switches.
#include <string>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/PrefManager.h"
#include "tests/pools/GameSceneTest.h"
#include "ui/SettingsButton.h"

namespace ks::test {
namespace {

class ScreenButtonsTest : public GameSceneTest {};

TEST_F(ScreenButtonsTest, TheStartButtonRaisesGameStartOnceAndDisappears) {
    Boot(R"([
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Start Button", "components": [{"type": "Button"}, {"type": "StartButton"}]}
    ])");
    engine.Frame();
    GameManager& manager = GameManager::Instance();
    int starts = 0;
    manager.GameStart.Add(manager, [&starts] { ++starts; });

    Button& button = Get<Button>("Start Button");
    button.Click();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(manager.ExecuteGame());
    EXPECT_FALSE(button.gameObject().ActiveSelf());

    button.Click();  // a hidden button does not click
    EXPECT_EQ(starts, 1);
}

TEST_F(ScreenButtonsTest, TheEndButtonsReloadMainWithTheNextOrTheSameLevel) {
    struct Case {
        const char* name;
        const char* buttonType;
        int expectedLevel;
    };
    const Case cases[] = {{"next", "Next", 6}, {"retry", "Retry", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefManager::SetLevel(5);
        Boot(R"([
          {"name": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "End Button", "components": [{"type": "Button"}, {"type": "GameEndButton", "buttonType": ")" +
             std::string(c.buttonType) + R"("}]}
        ])");
        engine.Frame();
        ActionManager::SetMoney.Add([](float) {});
        const int loadsBefore = MainLoads();

        Get<Button>("End Button").Click();
        EXPECT_EQ(PrefManager::GetLevel(), c.expectedLevel);
        EXPECT_TRUE(ActionManager::SetMoney.IsEmpty());  // the hub is emptied before the reload
        EXPECT_EQ(MainLoads(), loadsBefore);             // the load happens at the next frame
        engine.Frame();
        EXPECT_EQ(MainLoads(), loadsBefore + 1);
        EXPECT_EQ(PrefManager::GetLevel(), c.expectedLevel);
    }
}

TEST_F(ScreenButtonsTest, EachSwitchPressTogglesItsGlobalSwitchAndItsImage) {
    struct Case {
        const char* name;
        const char* type;
        bool (*globalOn)();
        void (*setGlobalOn)(bool);
        bool offBeforeTheScene;  // the global switch was turned off in an earlier scene
    };
    const auto soundOn = [] { return !Audio::Paused(); };
    const auto setSoundOn = [](bool on) { Audio::SetPaused(!on); };
    const Case cases[] = {
        {"sound", "Sound", soundOn, setSoundOn, false},
        {"vibration", "Vibration", &Haptics::Enabled, &Haptics::SetEnabled, false},
        // Each switch starts on after a reload, so its first press re-applies the off state.
        {"sound off from an earlier scene", "Sound", soundOn, setSoundOn, true},
        {"vibration off from an earlier scene", "Vibration", &Haptics::Enabled, &Haptics::SetEnabled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setGlobalOn(!c.offBeforeTheScene);
        Boot(R"([{"name": "Switch", "components": [
          {"type": "Image", "sprite": "Authored"},
          {"type": "Button", "onClick": {"calls": [
            {"target": {"ref": "Switch"}, "component": "SettingsButton", "method": "OnClickSettingButton"}]}},
          {"type": "SettingsButton", "settingButtonType": ")" +
             std::string(c.type) + R"(", "openSprite": "On", "closeSprite": "Off"}]}])");
        const Image& image = Get<Image>("Switch");
        const SettingsButton& settings = Get<SettingsButton>("Switch");
        Button& button = Get<Button>("Switch");
        EXPECT_EQ(image.Sprite(), "On");
        EXPECT_TRUE(settings.active);
        EXPECT_EQ(c.globalOn(), !c.offBeforeTheScene);  // creating the switch does not touch the global

        button.Click();
        EXPECT_FALSE(c.globalOn());
        EXPECT_FALSE(settings.active);
        EXPECT_EQ(image.Sprite(), "Off");

        button.Click();
        EXPECT_TRUE(c.globalOn());
        EXPECT_TRUE(settings.active);
        EXPECT_EQ(image.Sprite(), "On");
    }
}

TEST_F(ScreenButtonsTest, TheVibrationSwitchSilencesHapticPulses) {
    Boot(R"([{"name": "Switch", "components": [{"type": "Image"}, {"type": "Button"},
      {"type": "SettingsButton", "settingButtonType": "Vibration"}]}])");
    Haptics::ResetCounts();
    Get<SettingsButton>("Switch").OnClickSettingButton();
    Haptics::Selection();
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 0);
    Get<SettingsButton>("Switch").OnClickSettingButton();
    Haptics::Selection();
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 1);
}

}  // namespace
}  // namespace ks::test
