// The game's portrait screen inside windows of every shape: scaled to fit, centred, y flipped.
#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"

namespace ks {
namespace {

// Checks how a 1080 x 1920 screen is fitted into a window, and how window points are mapped back
// onto it. The fit takes the smaller of the two size ratios and splits the space left over: 1000 x
// 960 gives scale 0.5, a 540 wide picture and bars of (1000 - 540) / 2 = 230. The way back
// subtracts the bar, divides by the scale and flips y.
TEST(LetterboxTest, TheScreenFitsAndCentresInAnyWindow) {
    struct Case {
        const char* name;
        int windowWidth, windowHeight;
        float left, top, scale;
    };
    // The empty window's expected values are those of a 1 x 1 window: scale 1/1920 and left (1 -
    // 0.5625) / 2 = 0.21875.
    const Case cases[] = {
        {"the default window: half size, no bars", 540, 960, 0.f, 0.f, 0.5f},
        {"wider: bars left and right", 1000, 960, 230.f, 0.f, 0.5f},
        {"taller: bars above and below", 540, 1160, 0.f, 100.f, 0.5f},
        {"the screen's own size", 1080, 1920, 0.f, 0.f, 1.f},
        {"a window shrunk to nothing stays finite", 0, 0, 0.5f - 1080.f / 1920.f * 0.5f, 0.f, 1.f / 1920.f},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight, 1080, 1920);
        EXPECT_NEAR(box.left, c.left, 1e-4f) << c.name;
        EXPECT_NEAR(box.top, c.top, 1e-4f) << c.name;
        EXPECT_NEAR(box.scale, c.scale, 1e-6f) << c.name;
    }
}

TEST(LetterboxTest, WindowPointsMapToScreenPixelsWithYUp) {
    const Letterbox box = Letterbox::Fit(1000, 960, 1080, 1920);  // bars of 230 on both sides
    struct Case {
        const char* name;
        float x, y;
        Vector2 screen;
        bool inside;
    };
    const Case cases[] = {
        {"top-left corner of the screen", 230, 0, {0, 1920}, true},
        {"bottom-right corner", 770, 960, {1080, 0}, true},
        {"centre", 500, 480, {540, 960}, true},
        {"on the left bar", 100, 480, {-260, 960}, false},
        {"on the right bar", 900, 10, {1340, 1900}, false},
    };
    for (const Case& c : cases) {
        const Vector2 p = box.ToScreen(c.x, c.y);
        EXPECT_NEAR(p.x, c.screen.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, c.screen.y, 1e-3f) << c.name;
        // ToScreen also answers for points on a bar, with values off the screen: x 100 gives (100
        // - 230) / 0.5 = -260. ToScreenInside returns no value there.
        EXPECT_EQ(box.ToScreenInside(c.x, c.y).has_value(), c.inside) << c.name;
        const Vector2 clamped = box.ToScreenClamped(c.x, c.y);
        EXPECT_GE(clamped.x, 0.f) << c.name;
        EXPECT_LE(clamped.x, 1080.f) << c.name;
    }
}

}  // namespace
}  // namespace ks
