// The damage number: its text to one decimal, its 1.05 s out of the pool (rise, sink, rest, fade) and its
// return fully opaque; and the target board, which sends a bullet straight back to its pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/GhostText.h"
#include "enemies/TargetBoard.h"
#include "player/Bullet.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

// Checks the damage number's text on its own, then follows two pooled objects through the engine's
// clock. Each pooled test builds its scene first, takes an object from the pool through
// ActionManager, starts it, and then advances game time until the object is inactive again. Being
// inactive is how these tests recognise that an object has gone back.
TEST(GhostTextFormatTest, TheNumberIsRoundedToOneDecimal) {
    struct Case {
        float damage;
        const char* shown;
    };
    // 7.96 carries into the whole number and gives 8.0, -3.04 keeps its sign, and 10 and 0 still
    // show their decimal.
    const std::vector<Case> cases = {
        {12.345f, "12.3"}, {10.f, "10.0"}, {-3.04f, "-3.0"}, {7.96f, "8.0"}, {0.f, "0.0"}};
    for (const Case& c : cases) EXPECT_EQ(GhostText::Format(c.damage), c.shown) << c.damage;
}

class GhostTextTest : public enemies_test::EnemyTest {};

TEST_F(GhostTextTest, ANumberRisesSinksFadesAndIsBackInItsPoolOnePointZeroFiveSecondsLater) {
    Build({});
    GameObject* object =
        ActionManager::GetItemFromPool.Call(PoolType::GhostText, Vector3(0, 1.5f, 0), nullptr);
    ASSERT_NE(object, nullptr);
    GhostText& ghost = *object->GetComponent<GhostText>();
    ASSERT_TRUE(ghost.damageText);
    // Read before the number starts, so the 1.05 s below is measured from here.
    const double shown = Time::GameTimeExact();
    ghost.Initalize(12.345f, Vector3(0, 0, 5));
    EXPECT_EQ(ghost.damageText->GetText(), "12.3");
    const float startY = object->transform().Position().y;

    game.engine.RunFor(0.25 + 1e-3);
    EXPECT_NEAR(object->transform().Position().y, startY + 1.f, 0.05f) << "risen";
    game.engine.RunFor(0.25);
    EXPECT_NEAR(object->transform().Position().y, startY + 0.5f, 0.05f) << "sunk";
    // About 0.95 s have now passed: the rest ended near 0.85 s, so this is halfway through the 0.2
    // s fade.
    game.engine.RunFor(0.35 + 0.1);
    EXPECT_LT(ghost.damageText->Alpha(), 1.f) << "fading";
    EXPECT_TRUE(object->ActiveSelf());
    const double back = RunUntil([&] { return !object->ActiveSelf(); }, 1.0);
    // Allows two and a half frames at 60 fps, about 0.042 s.
    EXPECT_NEAR(back - shown, 1.05, 2.5 / 60.0);
    EXPECT_EQ(ghost.damageText->Alpha(), 1.f) << "opaque again for its next use";
}

TEST_F(GhostTextTest, ATargetBoardSendsATouchingBulletBackAndHurtsNothing) {
    Build({});
    GameObject* object =
        ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, Vector3(0, 1, 0), nullptr);
    ASSERT_NE(object, nullptr);
    Bullet& bullet = *object->GetComponent<Bullet>();
    bullet.Push(BulletType::FromPlayer, Vector3(0, 1, 14.7f), &game.ActiveScene().Find("Ground")->transform(),
                10.f);
    ASSERT_TRUE(bullet.InFlight());
    // The board is a plain local and its handler is called directly, so the result does not depend
    // on a collision.
    TargetBoard board;
    board.OnInteractBullet(bullet);
    EXPECT_FALSE(bullet.InFlight());
    game.engine.RunFor(0.5);
    EXPECT_FALSE(object->ActiveSelf()) << "back in its pool";
    EXPECT_TRUE(Player().damages.empty());
}

}  // namespace
}  // namespace ks
