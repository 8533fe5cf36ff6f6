// The look drag's arithmetic: nothing to do at the centre, the edge of the picture is half the field of
// view away, a drag up or right for a point above or right, one frame's drag held to its limit.
#include <gtest/gtest.h>

#include "autoplay/AimMath.h"

namespace ks::autoplay {
namespace {

TEST(AimMathTest, AnglesAndStepsByTable) {
    struct Case {
        const char* name;
        Vector2 offset;
        Vector2 angle;  // degrees
    };
    AimMath::View view;  // 60 degrees, 1920 pixels high
    const Case cases[] = {
        {"on the crosshair", {0, 0}, {0, 0}},
        {"top edge", {0, 960}, {0, 30}},
        {"bottom edge", {0, -960}, {0, -30}},
        {"as far right as the top edge is up", {960, 0}, {30, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 a = AimMath::AngleTo(c.offset, view);
        EXPECT_NEAR(a.x, c.angle.x, 1e-3f) << c.name;
        EXPECT_NEAR(a.y, c.angle.y, 1e-3f) << c.name;
    }
}

TEST(AimMathTest, AStepClosesPartOfTheGapWithinTheLimit) {
    AimMath::View view;
    view.sensitivity = 10.f;
    view.frameSeconds = 1.f / 60.f;
    // 3 degrees right: at 1/6 degree a pixel the whole gap is 18 pixels, half of it 9.
    const float pixels = 3.f;
    const Vector2 small = AimMath::PointerStep(
        {std::tan(pixels * 3.14159265f / 180.f) * 960.f * 1.7320508f, 0}, view, 0.5f, 80.f);
    EXPECT_NEAR(small.x, 9.f, 0.05f);
    EXPECT_FLOAT_EQ(small.y, 0.f);
    const Vector2 big = AimMath::PointerStep({-900, 900}, view, 0.5f, 80.f);
    EXPECT_FLOAT_EQ(big.x, -80.f) << "held to the limit";
    EXPECT_FLOAT_EQ(big.y, 80.f) << "a point above: drag up";
    view.sensitivity = 0.f;
    EXPECT_FLOAT_EQ(AimMath::PointerStep({100, 100}, view).x, 0.f) << "no sensitivity, no drag";
}

}  // namespace
}  // namespace ks::autoplay
