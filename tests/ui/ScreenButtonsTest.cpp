// The start button, the end-of-level buttons and the sound and vibration switches, whose settings are
// kept across reloads and restarts.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/services/Audio.h"
#include "engine/services/DataFolder.h"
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
    // Counting the raises, rather than only asking ExecuteGame, lets the last check show that a
    // click on the hidden button raises nothing.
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
        // Set on every pass, because the "next" case leaves 6 in the store and "retry" would then
        // start from 6 instead of 5.
        PrefManager::SetLevel(5);
        Boot(R"([
          {"name": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "End Button", "components": [{"type": "Button"}, {"type": "GameEndButton", "buttonType": ")" +
             std::string(c.buttonType) + R"("}]}
        ])");
        engine.Frame();
        // Puts a listener in the hub first; on a hub that was empty anyway, the IsEmpty check
        // below would prove nothing.
        ActionManager::SetMoney.Add([](float) {});
        // The checks compare with a count taken here, so loads recorded by an earlier case do not
        // matter.
        const int loadsBefore = MainLoads();

        Get<Button>("End Button").Click();
        EXPECT_EQ(PrefManager::GetLevel(), c.expectedLevel);
        EXPECT_TRUE(ActionManager::SetMoney.IsEmpty());  // the hub is emptied before the reload
        EXPECT_EQ(MainLoads(), loadsBefore);             // the load happens at the next frame
        engine.Frame();
        EXPECT_EQ(MainLoads(), loadsBefore + 1);
        // Checked again after the reload, so that a level advanced twice, to 7 instead of 6, would
        // show.
        EXPECT_EQ(PrefManager::GetLevel(), c.expectedLevel);
    }
}

// A switch of this kind ("Sound" or "Vibration") on its own, bound to its button as authored.
std::string SwitchScene(const char* type) {
    // Clicks reach the switch through the authored onClick call, which gives component and method
    // as strings, so tests that click in this scene cover that binding too. The image starts as
    // "Authored", so reading "On" or "Off" proves that the switch has set it.
    return R"([{"name": "Switch", "components": [
      {"type": "Image", "sprite": "Authored"},
      {"type": "Button", "onClick": {"calls": [
        {"target": {"ref": "Switch"}, "component": "SettingsButton", "method": "OnClickSettingButton"}]}},
      {"type": "SettingsButton", "settingButtonType": ")" +
           std::string(type) + R"(", "openSprite": "On", "closeSprite": "Off"}]}])";
}

// Pairs a settingButtonType with two readers: globalOn asks the running service, storedOn asks
// PrefManager. Both return true for on, so one test body serves both kinds.
struct SwitchKind {
    const char* type;
    bool (*globalOn)();
    bool (*storedOn)();
};

// Audio reports the opposite sense, paused, so its reader negates it. The lambda captures nothing
// and therefore converts to the plain function pointer.
const SwitchKind kSwitches[] = {
    {"Sound", [] { return !Audio::Paused(); }, &PrefManager::GetSoundOn},
    {"Vibration", &Haptics::Enabled, &PrefManager::GetVibrationOn},
};

TEST_F(ScreenButtonsTest, EachSwitchPressTogglesItsGlobalSwitchItsImageAndItsStoredSetting) {
    for (const SwitchKind& kind : kSwitches) {
        SCOPED_TRACE(kind.type);
        Boot(SwitchScene(kind.type));
        const Image& image = Get<Image>("Switch");
        const SettingsButton& settings = Get<SettingsButton>("Switch");
        Button& button = Get<Button>("Switch");
        // The test runs no frame after Boot, so the switch must have taken up its state by the
        // time Boot returns.
        EXPECT_EQ(image.Sprite(), "On");
        EXPECT_TRUE(settings.active);
        EXPECT_TRUE(kind.globalOn());

        button.Click();
        EXPECT_FALSE(kind.globalOn());
        EXPECT_FALSE(settings.active);
        EXPECT_EQ(image.Sprite(), "Off");
        EXPECT_FALSE(kind.storedOn());

        // One press would also pass with code that can only switch off; the second shows that it
        // toggles.
        button.Click();
        EXPECT_TRUE(kind.globalOn());
        EXPECT_TRUE(settings.active);
        EXPECT_EQ(image.Sprite(), "On");
        EXPECT_TRUE(kind.storedOn());
    }
}

TEST_F(ScreenButtonsTest, AfterAReloadASwitchShowsTheSettingInForce) {
    for (const SwitchKind& kind : kSwitches) {
        SCOPED_TRACE(kind.type);
        Boot(SwitchScene(kind.type));
        engine.Frame();
        Get<Button>("Switch").Click();  // off
        // The load takes place in the next frame and replaces the scene's objects, so the test
        // looks them up again afterwards instead of keeping references.
        engine.LoadScene("Main");       // the reload every level transition makes
        engine.Frame();
        ASSERT_EQ(MainLoads(), 1);

        EXPECT_FALSE(kind.globalOn()) << "the setting stays in force";
        EXPECT_FALSE(Get<SettingsButton>("Switch").active);
        EXPECT_EQ(Get<Image>("Switch").Sprite(), "Off") << "and the switch shows it";
        // Guards against a switch that comes back as active while its setting is off: its first
        // press would switch off what is already off, and a second would be needed.
        Get<Button>("Switch").Click();
        EXPECT_TRUE(kind.globalOn()) << "one press turns it back on";
        EXPECT_EQ(Get<Image>("Switch").Sprite(), "On");
        // The ASSERT above expects exactly one load for the second kind as well, so the record is
        // emptied after each pass.
        game.loads.clear();
    }
}

TEST_F(ScreenButtonsTest, ARestartTakesTheSettingsFromPrefsJson) {
    struct Case {
        const char* name;
        const char* prefs;  // prefs.json as the last run left it; null for none
        bool soundOn, vibrationOn;
    };
    // A missing key counts as on: the "vibration off" row has no SoundOn and still expects sound,
    // and the row holding only LevelIndex expects both.
    const Case cases[] = {
        {"a fresh installation", nullptr, true, true},
        {"a file from before the settings were kept", R"({"ints": {"LevelIndex": 4}})", true, true},
        {"sound off", R"({"ints": {"SoundOn": 0, "VibrationOn": 1}})", false, true},
        {"vibration off", R"({"ints": {"VibrationOn": 0}})", true, false},
        {"both off", R"({"ints": {"SoundOn": 0, "VibrationOn": 0}})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run of its own: a data folder the process has not read yet, and the platform's defaults.
        const std::string folder = game.dataDir + "/" + c.name;
        // Case names double as folder names, so they must be unique and valid in a path; a
        // repeated one would meet the earlier case's file.
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its folder becomes the data folder.
        if (c.prefs) std::ofstream(folder + "/prefs.json") << c.prefs;
        DataFolder::SetOverride(folder);
        // Both switches are global and would carry over from the case before. With both starting
        // as on, an expected off can only come from prefs.json.
        Audio::SetPaused(false);
        Haptics::SetEnabled(true);

        Boot(R"([{"name": "Sound", "components": [{"type": "Image"}, {"type": "Button"},
                   {"type": "SettingsButton", "settingButtonType": "Sound", "openSprite": "On", "closeSprite": "Off"}]},
                 {"name": "Vibration", "components": [{"type": "Image"}, {"type": "Button"},
                   {"type": "SettingsButton", "settingButtonType": "Vibration", "openSprite": "On",
                    "closeSprite": "Off"}]}])");
        EXPECT_EQ(!Audio::Paused(), c.soundOn);
        EXPECT_EQ(Haptics::Enabled(), c.vibrationOn);
        EXPECT_EQ(Get<Image>("Sound").Sprite(), c.soundOn ? "On" : "Off");
        EXPECT_EQ(Get<Image>("Vibration").Sprite(), c.vibrationOn ? "On" : "Off");
        EXPECT_EQ(Get<SettingsButton>("Sound").active, c.soundOn);
        EXPECT_EQ(std::filesystem::exists(folder + "/prefs.json"), c.prefs != nullptr)
            << "reading writes nothing";
    }
    // Puts the fixture's folder back, so that later preference access does not go to the last
    // case's folder.
    DataFolder::SetOverride(game.dataDir);
}

TEST_F(ScreenButtonsTest, TheVibrationSwitchSilencesHapticPulses) {
    Boot(R"([{"name": "Switch", "components": [{"type": "Image"}, {"type": "Button"},
      {"type": "SettingsButton", "settingButtonType": "Vibration"}]}])");
    // Pulse counts are global, so they are zeroed for the exact 0 and 1 below.
    Haptics::ResetCounts();
    // The handler is called directly, since this scene authors no onClick call.
    Get<SettingsButton>("Switch").OnClickSettingButton();
    Haptics::Selection();
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 0);
    Get<SettingsButton>("Switch").OnClickSettingButton();
    Haptics::Selection();
    // A total of 1, not 2, shows that the silenced pulse was dropped and not held back until the
    // switch came on.
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 1);
}

}  // namespace
}  // namespace ks::test
