// Filled images: the shown part has the area the amount asks for and starts where the origin says.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ImageFill.h"

namespace ks {
namespace {

// Checks the geometry ImageFill returns for partly shown images, all in a unit square with y up.
// Linear fills are compared as rectangles. Radial fills come back as a triangle fan whose first
// point is the centre, and are checked for turning direction, total angle, area and end points.
// FanArea adds up the triangles around that first point. The radial tests hand one vector to call
// after call, so they also rely on Radial replacing the points it held before.
float FanArea(const std::vector<Vector2>& fan) {
    float area = 0.f;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        // Half the absolute cross product is a triangle's area, so winding has no influence here.
        // The sum equals the covered area only as long as the triangles do not overlap.
        area += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
    }
    return area;
}

TEST(ImageFillTest, LinearFillsCutFromTheirOrigin) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        Rect expected;
    };
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.25f, {0.f, 0.f, 0.25f, 1.f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, {0.75f, 0.f, 1.f, 1.f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.6f, {0.f, 0.f, 1.f, 0.6f}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.6f, {0.f, 0.4f, 1.f, 1.f}},
        {"over one is full", FillMethod::Horizontal, 0, 1.5f, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        const Rect r = ImageFill::Linear(c.method, c.origin, c.amount);
        EXPECT_NEAR(r.xMin, c.expected.xMin, 1e-6f) << c.name;
        EXPECT_NEAR(r.yMin, c.expected.yMin, 1e-6f) << c.name;
        EXPECT_NEAR(r.xMax, c.expected.xMax, 1e-6f) << c.name;
        EXPECT_NEAR(r.yMax, c.expected.yMax, 1e-6f) << c.name;
    }
    // An empty fill may be a zero-width rectangle anywhere; only a positive width together with a
    // positive height would draw something.
    for (float empty : {0.f, -0.5f}) {
        const Rect r = ImageFill::Linear(FillMethod::Horizontal, 0, empty);
        EXPECT_FALSE(r.Width() > 0.f && r.Height() > 0.f) << "amount " << empty;
    }
}

// The sweep is by angle, as a clock hand turns: amount * 360 degrees, clockwise; at eighths of a turn the
// covered area is the amount as well.
TEST(ImageFillTest, RadialFillSweepsItsAmountOfATurnClockwise) {
    std::vector<Vector2> fan;
    for (int origin = 0; origin < 4; ++origin) {
        for (float amount : {0.05f, 0.125f, 0.3f, 0.5f, 0.77f, 1.f}) {
            ImageFill::Radial(origin, amount, fan);
            ASSERT_GE(fan.size(), 3u) << "origin " << origin << " amount " << amount;
            float turned = 0.f;  // counter-clockwise positive
            for (size_t i = 1; i + 1 < fan.size(); ++i) {
                const Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
                // atan2(cross, dot) gives the signed angle between neighbouring spokes. Summing
                // the steps is what tells a full turn from none, because the first and last spokes
                // coincide at amount 1.
                const float step = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
                EXPECT_LE(step, 1e-6f)
                    << "origin " << origin << " amount " << amount << ": every step turns clockwise";
                turned += step;
            }
            EXPECT_NEAR(-turned, amount * 2.f * 3.14159265f, 1e-4f)
                << "origin " << origin << " amount " << amount;
            // The spokes end on a square, so area follows angle exactly only at eighths. Amount
            // 0.125 is a triangle with legs 0.5 and 0.5, area 0.125; amount 0.3 gives 2.4 eighths
            // and is skipped.
            const float eighths = amount * 8.f;
            if (std::fabs(eighths - std::round(eighths)) < 1e-6f) {
                EXPECT_NEAR(FanArea(fan), amount, 1e-4f) << "origin " << origin << " amount " << amount;
            }
        }
    }
    // The vector still holds the full turn from the last loop pass, so an empty result shows that
    // Radial clears it.
    ImageFill::Radial(0, 0.f, fan);
    EXPECT_TRUE(fan.empty()) << "nothing shows at 0";
}

TEST(ImageFillTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    struct Case {
        const char* name;
        int origin;
        Vector2 start;
        Vector2 quarterEnd;  // where a quarter fill ends, clockwise on the screen (y up)
    };
    // With y up, clockwise from the bottom goes towards the left: a quarter from (0.5, 0) ends at
    // (0, 0.5), which is where origin 3 starts.
    const Case cases[] = {
        {"bottom", 0, {0.5f, 0.f}, {0.f, 0.5f}},
        {"right", 1, {1.f, 0.5f}, {0.5f, 0.f}},
        {"top", 2, {0.5f, 1.f}, {1.f, 0.5f}},
        {"left", 3, {0.f, 0.5f}, {0.5f, 1.f}},
        {"unknown counts as bottom", 9, {0.5f, 0.f}, {0.f, 0.5f}},
    };
    std::vector<Vector2> fan;
    for (const Case& c : cases) {
        ImageFill::Radial(c.origin, 0.25f, fan);
        ASSERT_GE(fan.size(), 3u) << c.name;
        EXPECT_NEAR(fan[0].x, 0.5f, 1e-6f) << c.name << ": the fan turns about the centre";
        EXPECT_NEAR(fan[1].x, c.start.x, 1e-5f) << c.name;
        EXPECT_NEAR(fan[1].y, c.start.y, 1e-5f) << c.name;
        EXPECT_NEAR(fan.back().x, c.quarterEnd.x, 1e-5f) << c.name;
        EXPECT_NEAR(fan.back().y, c.quarterEnd.y, 1e-5f) << c.name;
        for (const Vector2& p : fan) {
            EXPECT_GE(p.x, -1e-5f) << c.name;
            EXPECT_LE(p.x, 1.f + 1e-5f) << c.name;
        }
    }
}

}  // namespace
}  // namespace ks
