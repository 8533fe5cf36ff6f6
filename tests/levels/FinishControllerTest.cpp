// The end trigger acts only while the fight runs, raises the chosen event once and hides itself.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "levels/FinishController.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

using levels_test::OutcomeProbe;

// Drives the end trigger through a table of outcomes and moments in the fight. Each row builds a
// scene with one trigger and one probe, brings the game manager into the wanted state by raising
// its events, then fires the trigger and compares the probe's counts. The probe listens before the
// first event is raised, so events raised by the test itself are counted too.
class FinishControllerTest : public test::GameTest {};

TEST_F(FinishControllerTest, ActsOnceAndOnlyWhileTheFightRuns) {
    enum class When { BeforeStart, DuringFight, AfterWin };
    struct Case {
        const char* name;
        GameEndType endType;
        When when;
        int wins, fails;
        bool hidden;
    };
    // The single win in the last row comes from the test's own GameWin, not from the trigger,
    // which stays visible because it did not act.
    const Case cases[] = {
        {"win trigger before the start", GameEndType::GameWin, When::BeforeStart, 0, 0, false},
        {"fail trigger before the start", GameEndType::GameFail, When::BeforeStart, 0, 0, false},
        {"win trigger during the fight", GameEndType::GameWin, When::DuringFight, 1, 0, true},
        {"fail trigger during the fight", GameEndType::GameFail, When::DuringFight, 0, 1, true},
        {"fail trigger after the win", GameEndType::GameFail, When::AfterWin, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene& scene = game.NewScene();
        FinishController& trigger = scene.CreateGameObject("Finish").AddComponent<FinishController>();
        trigger.gameEndType = c.endType;
        OutcomeProbe& probe = scene.CreateGameObject("Probe").AddComponent<OutcomeProbe>();
        game.engine.Frame();
        probe.Listen();
        GameManager& manager = GameManager::Instance();
        if (c.when != When::BeforeStart) manager.GameStart.Raise();
        if (c.when == When::AfterWin) manager.GameWin.Raise();

        trigger.OnInteractGameEnd();
        // The second call must change nothing; a count of 2 would fail the row.
        trigger.OnInteractGameEnd();

        EXPECT_EQ(probe.wins, c.wins);
        EXPECT_EQ(probe.fails, c.fails);
        EXPECT_EQ(trigger.gameObject().ActiveSelf(), !c.hidden);
        // False in every row, because the fight either never began or has already ended.
        EXPECT_FALSE(manager.ExecuteGame());
    }
}

}  // namespace
}  // namespace ks
