// The screen manager: labels at start, the money counter, the end pop-ups and the settings opener, with
// the settings panel's own closing.
#include <algorithm>
#include <functional>
#include <string>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/tween/Tween.h"
#include "persistence/PrefManager.h"
#include "tests/pools/GameSceneTest.h"
#include "ui/CanvasManager.h"

namespace ks::test {
namespace {

constexpr const char* kCanvasScene = R"([
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
  {"name": "Canvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasManager",
     "gamePanel": {"ref": "Canvas/Game Panel"}, "attackPanel": {"ref": "Canvas/Attack Panel"},
     "gameWinPanel": {"ref": "Canvas/Win Panel"}, "gameFailPanel": {"ref": "Canvas/Fail Panel"},
     "settingsPanel": {"ref": "Canvas/Settings Panel"}, "settingsButton": {"ref": "Canvas/Settings Button"},
     "levelText": {"ref": "Canvas/Level"}, "moneyText": {"ref": "Canvas/Money Area/Money"}}],
   "children": [
    {"name": "Game Panel"}, {"name": "Attack Panel"}, {"name": "Win Panel"}, {"name": "Fail Panel"},
    {"name": "Settings Panel",
     "components": [{"type": "SettingsPanel", "closeButton": {"ref": "Canvas/Settings Panel/Close"}}],
     "children": [{"name": "Close", "components": [{"type": "Button"}]}]},
    {"name": "Settings Button", "components": [{"type": "Button"}]},
    {"name": "Level", "components": [{"type": "Text", "text": "authored"}]},
    {"name": "Money Area", "children": [{"name": "Money", "components": [{"type": "Text"}]}]}
  ]}
])";

// Start() may be called again within a test. Each call boots the scene anew, so objects fetched
// before it must be fetched again.
class CanvasTest : public GameSceneTest {
protected:
    // Boots the canvas scene with this stored level and money and runs the first frame.
    void Start(int level, float money, const char* json = kCanvasScene) {
        // Stored before the boot, because the labels take their first values from the preferences
        // when the scene starts.
        PrefManager::SetLevel(level);
        PrefManager::SetMoney(money);
        Boot(json);
        engine.Frame();
    }
    std::string MoneyLabel() const { return Get<Text>("Canvas/Money Area/Money").GetText(); }
    // The amount the money label shows ("$1.9k" gives 1900).
    float MoneyShown() const {
        // The label has one decimal of thousands, so the amount read back moves in steps of 100.
        // Callers therefore compare it with wide bounds while the count is running.
        std::string text = MoneyLabel();
        EXPECT_EQ(text.substr(0, 1), "$");
        EXPECT_EQ(text.back(), 'k');
        return std::stof(text.substr(1, text.size() - 2)) * 1000.f;
    }
    float ScaleX(std::string_view name) const { return Named(name).transform().LocalScale().x; }
};

TEST_F(CanvasTest, AtStartTheLabelsShowTheStoredLevelAndMoneyAndOnlyTheGamePanelIsShown) {
    Start(12, 1500.f);
    EXPECT_EQ(Get<Text>("Canvas/Level").GetText(), "Lv. 12");
    EXPECT_EQ(MoneyLabel(), "$1.5k");
    EXPECT_TRUE(Named("Canvas/Game Panel").ActiveSelf());
    for (const char* panel :
         {"Canvas/Attack Panel", "Canvas/Win Panel", "Canvas/Fail Panel", "Canvas/Settings Panel"}) {
        SCOPED_TRACE(panel);
        EXPECT_FALSE(Named(panel).ActiveSelf());
    }
    CanvasManager& canvas = Get<CanvasManager>("Canvas");
    // The scene text gives the manager no reference to the GameManager, so it has to find the
    // instance by itself.
    EXPECT_EQ(canvas.gameManager.Get(), &GameManager::Instance());
    // The money area is not named in the scene text either: it is the parent of the money label.
    EXPECT_EQ(canvas.GetMoneyArea(), &Named("Canvas/Money Area").transform());
}

TEST_F(CanvasTest, SetMoneyStoresTheSumAtOnceAndCountsTheLabelUpOverPointSevenSeconds) {
    Start(1, 1500.f);
    const CanvasManager& canvas = Get<CanvasManager>("Canvas");
    ActionManager::SetMoney.Raise(500.f);
    // The full sum is stored before any frame has run, so the stored amount never depends on the
    // count reaching its end.
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 2000.f);
    EXPECT_EQ(MoneyLabel(), "$1.5k");

    // Half of the 0.7 seconds, where the label must have left the old amount without reaching the
    // new one.
    engine.RunFrames(Frames(0.35));
    EXPECT_GT(MoneyShown(), 1500.f);
    EXPECT_LT(MoneyShown(), 2000.f);

    // Stops one frame short: 21 + 20 = 41 of 42 frames. The tween must still be alive here and
    // gone after the next frame, which fixes the duration to the frame.
    engine.RunFrames(Frames(0.35) - 1);
    EXPECT_TRUE(Tween::IsTweening(canvas));
    engine.RunFrames(1);
    EXPECT_FALSE(Tween::IsTweening(canvas));
    EXPECT_EQ(MoneyLabel(), "$2.0k");
    // Read again after the count to show that finishing it does not add the money a second time.
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 2000.f);
}

TEST_F(CanvasTest, ASecondSetMoneySnapsTheLabelToTheFirstTotalThenCountsOn) {
    Start(1, 1500.f);
    ActionManager::SetMoney.Raise(500.f);
    // 18 of the 42 frames, so the second raise arrives in the middle of the first count.
    engine.RunFrames(Frames(0.3));
    EXPECT_LT(MoneyShown(), 2000.f);

    ActionManager::SetMoney.Raise(1000.f);
    // The label jumps to the first total before the new count begins. Otherwise the second count
    // would start from whatever amount was on show.
    EXPECT_EQ(MoneyLabel(), "$2.0k");
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 3000.f);

    engine.RunFrames(Frames(0.35));
    EXPECT_GT(MoneyShown(), 2000.f);
    EXPECT_LT(MoneyShown(), 3000.f);
    engine.RunFrames(Frames(0.35));
    EXPECT_EQ(MoneyLabel(), "$3.0k");
}

TEST_F(CanvasTest, WithoutLabelsTheLevelIsNotShownAndSetMoneyChangesNothing) {
    // The labels exist in the scene but are not given to the manager (only the unused loadingText is).
    std::string json = kCanvasScene;
    // Must match the scene text character for character. If it were not found, replace would throw
    // std::out_of_range.
    const std::string labels =
        R"("levelText": {"ref": "Canvas/Level"}, "moneyText": {"ref": "Canvas/Money Area/Money"})";
    json.replace(json.find(labels), labels.size(), R"("loadingText": {"ref": "Canvas/Level"})");
    Start(4, 700.f, json.c_str());
    EXPECT_EQ(Get<Text>("Canvas/Level").GetText(), "authored");

    ActionManager::SetMoney.Raise(300.f);
    // Longer than the 0.7 seconds of a count, so a late change to the money would be seen too.
    engine.RunFrames(Frames(1.0));
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 700.f);
    EXPECT_EQ(Get<CanvasManager>("Canvas").GetMoneyArea(), nullptr);
}

TEST_F(CanvasTest, GameStartShowsTheAttackPanel) {
    Start(1, 0.f);
    GameManager::Instance().GameStart.Raise();
    EXPECT_TRUE(Named("Canvas/Attack Panel").ActiveSelf());
}

TEST_F(CanvasTest, TheEndOfTheLevelPopsUpItsPanelAndAReplayStartsOver) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name an event before any manager exists. It is
        // applied to the instance fetched after Start().
        GameEvent GameManager::*event;
        const char* panel;
        const char* otherPanel;
    };
    const Case cases[] = {
        {"win", &GameManager::GameWin, "Canvas/Win Panel", "Canvas/Fail Panel"},
        {"fail", &GameManager::GameFail, "Canvas/Fail Panel", "Canvas/Win Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, 0.f);
        GameManager& manager = GameManager::Instance();
        manager.GameStart.Raise();

        (manager.*c.event).Raise();
        EXPECT_TRUE(Named(c.panel).ActiveSelf());
        // The scale drops to 0 within the raise itself, so the panel is never drawn at full size
        // before it grows.
        EXPECT_FLOAT_EQ(ScaleX(c.panel), 0.f);
        engine.RunFrames(Frames(0.35));
        EXPECT_FLOAT_EQ(ScaleX(c.panel), 1.f);
        EXPECT_TRUE(Named("Canvas/Attack Panel").ActiveSelf());  // stays underneath
        EXPECT_FALSE(Named(c.otherPanel).ActiveSelf());

        (manager.*c.event).Raise();
        // A second raise starts from 0 again although the panel was already open at full size.
        EXPECT_FLOAT_EQ(ScaleX(c.panel), 0.f);
        engine.RunFrames(Frames(0.35) / 2);
        EXPECT_GT(ScaleX(c.panel), 0.f);
        // Not equal instead of less than, because the growth overshoots and can already be above 1
        // halfway.
        EXPECT_NE(ScaleX(c.panel), 1.f);
        // Integer division makes the halves 10 and 10, and the added frame completes the 21.
        engine.RunFrames(Frames(0.35) / 2 + 1);
        EXPECT_FLOAT_EQ(ScaleX(c.panel), 1.f);
    }
}

TEST_F(CanvasTest, TheSettingsButtonOpensThePanelAndItsCloseButtonShrinksAndHidesIt) {
    Start(1, 0.f);
    GameObject& panel = Named("Canvas/Settings Panel");
    Get<Button>("Canvas/Settings Button").Click();
    EXPECT_FLOAT_EQ(ScaleX("Canvas/Settings Panel"), 0.f);
    engine.Frame();
    EXPECT_TRUE(panel.ActiveSelf());  // shown once the growth starts
    engine.RunFrames(Frames(0.25));
    EXPECT_FLOAT_EQ(ScaleX("Canvas/Settings Panel"), 1.f);

    Get<Button>("Canvas/Settings Panel/Close").Click();
    engine.RunFrames(10);  // 0.167 s of the 0.175
    EXPECT_TRUE(panel.ActiveSelf());
    // The close lasts 10.5 frames, so it is still running after 10 and over by 12.
    engine.RunFrames(2);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(ScaleX("Canvas/Settings Panel"), 0.f);
}

TEST_F(CanvasTest, PopUpsOvershootOutBackAndTheCloseFirstPullsBackInBack) {
    // Out-back growth passes 1 (peak near 1.1) before settling; in-back shrinking first grows past 1
    // (near 1.1) before falling to 0. A linear or quadratic ease never leaves [0, 1].
    struct Case {
        const char* name;
        // Runs after its case's Start(), so the lookups inside find the objects of the newly
        // booted scene.
        std::function<void()> begin;
        const char* panel;
        double seconds;
        float settled;
    };
    const Case cases[] = {
        {"win pop-up", [] { GameManager::Instance().GameWin.Raise(); }, "Canvas/Win Panel", 0.35, 1.f},
        {"fail pop-up", [] { GameManager::Instance().GameFail.Raise(); }, "Canvas/Fail Panel", 0.35, 1.f},
        {"settings opener", [this] { Get<Button>("Canvas/Settings Button").Click(); },
         "Canvas/Settings Panel", 0.25, 1.f},
        {"settings close",
         [this] {
             Get<Button>("Canvas/Settings Button").Click();
             // 18 frames, more than the 15 of the opening, so the overshoot of the opening is over
             // before the peak is measured.
             engine.RunFrames(Frames(0.3));
             Get<Button>("Canvas/Settings Panel/Close").Click();
         },
         "Canvas/Settings Panel", 0.175, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, 0.f);
        c.begin();
        float peak = ScaleX(c.panel);
        // Samples every frame, because the overshoot lies between the end points and the final
        // scale would not reveal it.
        for (int i = 0; i < Frames(c.seconds); ++i) {
            engine.Frame();
            peak = std::max(peak, ScaleX(c.panel));
        }
        // One spare frame, since 0.175 seconds is not a whole number of frames.
        engine.Frame();
        // Lies between 1, the highest an ease without overshoot reaches, and the expected peak
        // near 1.1, with room for a peak that falls between two frames.
        EXPECT_GT(peak, 1.05f);
        EXPECT_FLOAT_EQ(ScaleX(c.panel), c.settled);
    }
}

TEST_F(CanvasTest, OpeningTheSettingsWhileTheyCloseCutsTheCloseShort) {
    Start(1, 0.f);
    GameObject& panel = Named("Canvas/Settings Panel");
    Get<Button>("Canvas/Settings Button").Click();
    engine.RunFrames(Frames(0.3));
    Get<Button>("Canvas/Settings Panel/Close").Click();
    // 6 of the close's 10.5 frames, so the panel is still shrinking when the button is clicked
    // again.
    engine.RunFrames(Frames(0.1));

    Get<Button>("Canvas/Settings Button").Click();
    // Long enough for the new opening and for what was left of the close. Had the close kept
    // running, its end would have hidden the panel by now.
    engine.RunFrames(Frames(0.3));
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(ScaleX("Canvas/Settings Panel"), 1.f);
}

}  // namespace
}  // namespace ks::test
