// The progress bar's steps and its reset with a created level, and the spinner's turn per game second.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/tween/Tween.h"
#include "levels/LevelController.h"
#include "levels/LevelManager.h"
#include "levels/ZelmManagers.h"
#include "tests/pools/GameSceneTest.h"
#include "ui/ProgressBar.h"
#include "ui/Rotate.h"

namespace ks::test {
namespace {

constexpr const char* kBarScene = R"([
  {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
  {"name": "Bar", "scale": [0.6, 1, 1], "components": [{"type": "Image"}]},
  {"name": "Progress", "components": [{"type": "ProgressBar", "progressBar": {"ref": "Bar"}, "totalCollectable": 10}]}
])";

class ProgressTest : public GameSceneTest {
protected:
    float Fill() const { return Named("Bar").transform().LocalScale().x; }
    ProgressBar& Bar() { return Get<ProgressBar>("Progress"); }
};

TEST_F(ProgressTest, EachCollectedObjectFillsAStepUntilFourFifthsAreIn) {
    struct Case {
        const char* name;
        int total;
        std::vector<float> fills;  // after each collected object
    };
    const Case cases[] = {
        {"ten expected", 10, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.f, 1.f, 1.f}},
        {"four expected", 4, {0.3125f, 0.625f, 0.9375f, 1.f}},
        {"none expected", 0, {1.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(kBarScene);
        engine.Frame();
        Bar().totalCollectable = c.total;
        for (size_t i = 0; i < c.fills.size(); ++i) {
            SCOPED_TRACE(i + 1);
            Bar().CollectableCollected();
            engine.RunFrames(Frames(0.5));
            EXPECT_NEAR(Fill(), c.fills[i], 1e-5f);
            EXPECT_EQ(Bar().collectedObjects, static_cast<int>(i) + 1);
        }
    }
}

TEST_F(ProgressTest, AStepDuringARunningFillFirstSnapsToItsEnd) {
    Boot(kBarScene);
    engine.Frame();
    Bar().CollectableCollected();
    engine.RunFrames(5);
    Bar().CollectableCollected();
    EXPECT_FLOAT_EQ(Fill(), 0.125f);
    engine.RunFrames(Frames(0.5));
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
}

TEST_F(ProgressTest, AFillStepOvershootsItsTargetOutBackAndSettlesInHalfASecond) {
    Boot(kBarScene);
    engine.Frame();
    Bar().CollectableCollected();
    engine.RunFrames(Frames(0.5));
    Bar().CollectableCollected();  // 0.125 -> 0.25; out-back peaks near 0.125 + 0.125 * 1.1
    float peak = Fill();
    for (int i = 0; i < Frames(0.5) - 1; ++i) {
        engine.Frame();
        peak = std::max(peak, Fill());
    }
    EXPECT_GT(peak, 0.256f);
    EXPECT_TRUE(Tween::IsTweening(Bar()));
    engine.Frame();
    EXPECT_FALSE(Tween::IsTweening(Bar()));
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
}

TEST_F(ProgressTest, WithoutACreatedLevelTheBarStaysAsAuthored) {
    Boot(kBarScene);
    Bar().collectedObjects = 3;
    engine.RunFrames(Frames(1.0));
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
    EXPECT_EQ(Bar().collectedObjects, 3);
}

TEST_F(ProgressTest, WithACreatedLevelTheBarEmptiesBeforeTheFirstFrame) {
    assets.Write("managers/TestLevels.asset.json", R"({"type": "LevelManager", "fields": {}})");
    std::string json = kBarScene;
    const std::string managers = R"({"type": "ZelmManagers"})";
    json.replace(json.find(managers), managers.size(),
                 R"({"type": "ZelmManagers", "levelManager": {"asset": "managers/TestLevels"}})");
    Boot(json);
    // The level list made no level from its empty list; stand a level in, as a created one would be.
    ks::LevelManager* levels = ZelmManagers::Instance().LevelManager();
    ASSERT_NE(levels, nullptr);
    levels->levelController.Reset(&scene->CreateGameObject("Level").AddComponent<LevelController>());
    Bar().collectedObjects = 3;

    engine.RunFrames(Frames(0.5) + 1);
    EXPECT_NEAR(Fill(), 0.f, 1e-6f);
    EXPECT_EQ(Bar().collectedObjects, 0);
}

class SpinTest : public GameSceneTest {};

TEST_F(SpinTest, ASpinFactorOfOneTurnsFiftyFiveDegreesASecondTheNegativeWayAboutTheLocalAxis) {
    // The object starts turned, so that local and world axes differ. Expected directions are given in
    // the start's local frame: a positive turn about right takes forward down, about up takes forward
    // to the right, about forward takes right up; the spinner turns the negative way.
    const float t110 = 110.f * 3.14159265f / 180.f;
    const float t55 = 55.f * 3.14159265f / 180.f;
    struct Case {
        const char* name;
        Vector3 factors;
        float timeScale;
        bool trackForward;  // which axis to follow (else right)
        Vector3 expectedLocal;
    };
    const Case cases[] = {
        {"x = 2 about right", {2, 0, 0}, 1.f, true, {0, std::sin(t110), std::cos(t110)}},
        {"y = 1 about up", {0, 1, 0}, 1.f, true, {-std::sin(t55), 0, std::cos(t55)}},
        {"z = 1 about forward", {0, 0, 1}, 1.f, false, {std::cos(t55), -std::sin(t55), 0}},
        {"time stopped", {2, 1, 1}, 0.f, true, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(R"([{"name": "Spinner", "rotation": [0, 90, 30], "components": [{"type": "Rotate"}]}])");
        Rotate& spin = Get<Rotate>("Spinner");
        spin.x = c.factors.x;
        spin.y = c.factors.y;
        spin.z = c.factors.z;
        Transform& t = spin.transform();
        const Quaternion start = t.Rotation();
        engine.SetTimeScale(c.timeScale);
        engine.Frame();  // Start step; Update runs from here on
        const Quaternion first = t.Rotation();
        engine.RunFrames(60);
        engine.SetTimeScale(1.f);

        // One second of turning, measured from the first frame's pose back to the start's axes.
        const Vector3 axis = c.trackForward ? Vector3::Forward() : Vector3::Right();
        const Vector3 turned = Quaternion::Inverse(first) * (t.Rotation() * axis);
        EXPECT_NEAR(turned.x, c.expectedLocal.x, 1e-3f);
        EXPECT_NEAR(turned.y, c.expectedLocal.y, 1e-3f);
        EXPECT_NEAR(turned.z, c.expectedLocal.z, 1e-3f);
        if (c.timeScale == 0.f) {
            EXPECT_LT(Quaternion::Angle(start, t.Rotation()), 1e-3f);
        }
    }
}

}  // namespace
}  // namespace ks::test
