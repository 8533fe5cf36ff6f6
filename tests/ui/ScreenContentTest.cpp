// The authored content: the canvas template works when clicked by the names scenario scripts use, its
// names are unique, and the pool template serves every kind the game asks for.
#include <cstdlib>
#include <string>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/input/ScreenPoints.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PrefManager.h"
#include "tests/pools/GameSceneTest.h"

namespace ks::test {
namespace {

// The game's asset folder: KS_ASSETS (set by CTest), else the one beside this source tree.
std::string GameAssets() {
    if (const char* root = std::getenv("KS_ASSETS")) return root;
    const std::string file = __FILE__;
    // With __FILE__ as /src/tests/ui/ScreenContentTest.cpp this gives /src/assets. The last
    // "/tests/" is the one cut at, so a parent folder of that name does no harm. If there is none,
    // rfind returns npos and the whole file name stays in front of "/assets".
    return file.substr(0, file.rfind("/tests/")) + "/assets";
}

constexpr const char* kMainScene = R"([
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "ZelmManagers", "components": [{"type": "ZelmManagers"}]},
  {"template": "templates/ui/Canvas", "name": "Canvas"},
  {"template": "templates/Pool", "name": "Pool"}
])";

class ScreenContentTest : public GameSceneTest {
protected:
    void SetUp() override {
        AssetError error;
        // Must come before Boot, because the Canvas and Pool templates in kMainScene are looked up
        // under this root. A failure here leaves SetUp, and gtest then skips the test body.
        ASSERT_TRUE(AssetDatabase::SetRoot(GameAssets(), &error)) << error.Message();
        Boot(kMainScene);
        engine.Frame();
    }
    // A press and a release at the object's screen point, as a scripted click does.
    void Click(std::string_view name) {
        const std::optional<Vector2> point = ScreenPoints::Of(Named(name));
        // A failed ASSERT returns from Click only; the calling test goes on to its next check.
        ASSERT_TRUE(point.has_value()) << name << " is not on screen";
        dispatcher.Press(*engine.ActiveScene(), *point);
        dispatcher.Release(*engine.ActiveScene(), *point);
    }
    bool Active(std::string_view name) const { return Named(name).ActiveInHierarchy(); }

    // Shared by Press and Release, so the release reaches the dispatcher that saw the press.
    PointerDispatcher dispatcher;
};

TEST_F(ScreenContentTest, TheNamesScriptsClickAreUnique) {
    for (const char* name : {"Game Panel", "Attack Panel", "Win Panel", "Fail Panel", "Settings Panel",
                             "Start Button", "Next Button", "Retry Button", "Settings Button", "Sound Switch",
                             "Vibration Switch", "Close Button", "Level Text", "Money Text"}) {
        SCOPED_TRACE(name);
        // Zero matches fail as well as two, so this also catches a renamed or removed object.
        EXPECT_EQ(scene->FindAll(name).size(), 1u);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScreenContentTest, SettingsSwitchesAndTheStartButtonWorkByClicks) {
    EXPECT_EQ(Named("Level Text").GetComponent<Text>()->GetText(), "Lv. 1");
    EXPECT_EQ(Named("Money Text").GetComponent<Text>()->GetText(), "$0.0");

    Click("Settings Button");
    // The panel grows from scale 0 over 0.25 s, so after 0.3 s it has its full size and its
    // switches can be clicked.
    engine.RunFor(0.3);
    EXPECT_TRUE(Active("Settings Panel"));
    Click("Sound Switch");
    EXPECT_TRUE(Audio::Paused());
    EXPECT_EQ(Named("Sound Switch").GetComponent<Image>()->Sprite(), "SoundOff");
    Click("Vibration Switch");
    EXPECT_FALSE(Haptics::Enabled());
    Click("Close Button");
    engine.RunFor(0.2);
    EXPECT_FALSE(Active("Settings Panel"));

    Click("Start Button");
    EXPECT_TRUE(GameManager::Instance().ExecuteGame());
    EXPECT_TRUE(Active("Attack Panel"));
    EXPECT_FALSE(Active("Start Button"));

    ActionManager::SetMoney.Raise(1500.f);
    // The label counts from 0 to 1500 in 0.7 s, so 0.75 s is enough to reach the total, shown as
    // "$1.5k".
    engine.RunFor(0.75);
    EXPECT_EQ(Named("Money Text").GetComponent<Text>()->GetText(), "$1.5k");
}

TEST_F(ScreenContentTest, NextAndRetryReloadMainFromTheEndPanels) {
    GameManager::Instance().GameWin.Raise();
    // Longer than the 0.35 s pop-up, so the button is at its final size when clicked.
    engine.RunFor(0.4);
    Click("Next Button");
    engine.Frame();
    EXPECT_EQ(MainLoads(), 1);
    EXPECT_EQ(PrefManager::GetLevel(), 2);

    // CanvasManager writes the level text in Start, so the reloaded scene gets a frame before the
    // label is read.
    engine.Frame();
    EXPECT_EQ(Named("Level Text").GetComponent<Text>()->GetText(), "Lv. 2");
    GameManager::Instance().GameFail.Raise();
    engine.RunFor(0.4);
    Click("Retry Button");
    engine.Frame();
    EXPECT_EQ(MainLoads(), 2);
    EXPECT_EQ(PrefManager::GetLevel(), 2);
}

TEST_F(ScreenContentTest, ThePoolServesEveryKindTheGameRequests) {
    for (PoolType kind : {PoolType::PistolBullet, PoolType::GhostText, PoolType::MergableWeapon,
                          PoolType::MergableOutfit, PoolType::BigBomb}) {
        SCOPED_TRACE(EnumName(kind));
        GameObject* object = ActionManager::GetItemFromPool.Call(kind, Vector3::Zero(), nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->ActiveInHierarchy());
    }
    // Particles come from a hub call of their own, so the loop above does not cover them; Confetti
    // is the one kind asked for here.
    EXPECT_NE(ActionManager::GetParticle.Call(ParticleType::Confetti, Vector3::Zero(), nullptr), nullptr);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace ks::test
