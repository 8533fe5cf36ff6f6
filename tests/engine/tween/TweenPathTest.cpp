// Path tweens and the curve under them: speed-based duration from the arc length, constant speed,
// the centripetal Catmull-Rom curve, resolution, look-ahead orientation and the start from where the mover
// is.
#include <array>
#include <cmath>
#include <vector>

#include "engine/tween/PathCurve.h"
#include "tests/engine/tween/TweenFixture.h"

namespace ks::test {
namespace {

TEST_F(TweenTest, SpeedBasedPathOf20MetresAt5MetresPerSecondLasts4SecondsWhateverThePoints) {
    struct Case {
        const char* name;
        PathType type;
        std::vector<Vector3> points;  // the mover starts at the origin
    };
    const Case cases[] = {
        {"one straight segment", PathType::Linear, {{0, 0, 20}}},
        {"corner of two segments", PathType::Linear, {{0, 0, 10}, {10, 0, 10}}},
        {"five segments up and down",
         PathType::Linear,
         {{0, 3, 0}, {0, 0, 0}, {4, 0, 0}, {4, 5, 0}, {4, 0, 0}}},
        {"curve through unevenly spaced points on a line",
         PathType::CatmullRom,
         {{0, 0, 0.5f}, {0, 0, 1}, {0, 0, 7}, {0, 0, 20}}},
        {"curve whose first point is where the mover stands", PathType::CatmullRom, {{0, 0, 0}, {0, 0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& mover = Make("Mover");
        bool arrived = false;
        TweenHandle h =
            Tween::Path(mover, c.points, 5, c.type, 10).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
                arrived = true;
            });
        engine.RunFrames(1);
        EXPECT_NEAR(h.Duration(), 4.0f, 1e-3f);
        engine.RunFrames(Frames(4.0) - 2);
        EXPECT_FALSE(arrived);
        engine.RunFrames(1);
        EXPECT_TRUE(arrived);
        EXPECT_EQ(mover.Position(), c.points.back());
    }
}

TEST_F(TweenTest, CurvedPathMovesAtConstantSpeedAlongTheArc) {
    // Unevenly spaced points around a bend: the curve's own parameter runs at very different rates.
    const std::vector<Vector3> points = {{0, 0, 1}, {1, 0, 6}, {6, 1, 7}, {7, 1, 7.5f}};
    Transform& mover = Make("Car");
    Tween::Path(mover, points, 2, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    std::vector<float> steps;
    Vector3 previous = mover.Position();
    for (int i = 0; i < Frames(2.0); ++i) {
        engine.RunFrames(1);
        steps.push_back(Vector3::Distance(previous, mover.Position()));
        previous = mover.Position();
    }
    float total = 0.0f;
    for (float step : steps) total += step;
    const float mean = total / static_cast<float>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(steps[i], mean, mean * 0.03f);
    }
}

TEST_F(TweenTest, StraightPathIsAtTheDistanceThatTheTimeGivesAlongItsSegments) {
    const std::vector<Vector3> points = {{0, 0, 3}, {4, 0, 3}, {4, 12, 3}};  // 3 + 4 + 12 = 19 m
    Transform& mover = Make("Enemy");
    Tween::Path(mover, points, 1.9f, PathType::Linear).SetEase(Ease::Linear);
    for (int i = 1; i <= Frames(1.9); ++i) {
        SCOPED_TRACE(i);
        engine.RunFrames(1);
        // Walk the segments by hand: 10 m/s along 3 m of z, 4 m of x, then 12 m of y.
        const float d = 10.0f * static_cast<float>(i) / 60.0f;
        const Vector3 expected = d <= 3   ? Vector3(0, 0, d)
                                 : d <= 7 ? Vector3(d - 3, 0, 3)
                                          : Vector3(4, d - 7, 3);
        EXPECT_TRUE(ApproxEqual(mover.Position(), expected, 1e-3f));
    }
    EXPECT_EQ(mover.Position(), points.back());
}

TEST(PathCurve, CentripetalCurveNeverRunsBackOnUnevenlySpacedPointsInALine) {
    // A uniform Catmull-Rom curve overshoots backwards between a short and a long chord; the centripetal
    // one stays between its points, so a mover never turns round.
    const std::array<Vector3, 4> points = {Vector3(0, 0, 0), Vector3(0, 0, 0.2f), Vector3(0, 0, 10),
                                           Vector3(0, 0, 10.5f)};
    PathCurve curve;
    curve.Build(points, PathType::CatmullRom, 50);
    EXPECT_NEAR(curve.Length(), 10.5f, 1e-3f);
    float previous = -1.0f;
    for (int i = 0; i <= 200; ++i) {
        const Vector3 p = curve.PointAt(curve.Length() * static_cast<float>(i) / 200.0f);
        EXPECT_GE(p.z, previous);
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        previous = p.z;
    }
}

TEST(PathCurve, CurvePassesThroughEveryPointAndResolutionRefinesTheLength) {
    const std::array<Vector3, 4> points = {Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(5, 0, 5),
                                           Vector3(5, 2, 10)};
    float chordSum = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) chordSum += Vector3::Distance(points[i - 1], points[i]);

    PathCurve coarse;
    coarse.Build(points, PathType::CatmullRom, 1);
    EXPECT_NEAR(coarse.Length(), chordSum, 1e-4f);  // one piece per segment: the chords

    PathCurve fine;
    fine.Build(points, PathType::CatmullRom, 10);
    PathCurve finer;
    finer.Build(points, PathType::CatmullRom, 100);
    EXPECT_GT(fine.Length(), chordSum + 0.05f);                           // the curve bulges past the chords
    EXPECT_NEAR(fine.Length(), finer.Length(), finer.Length() * 0.005f);  // 10 pieces are close to the arc

    // Every point lies on the curve.
    for (const Vector3& point : points) {
        float nearest = 1e9f;
        for (int i = 0; i <= 2000; ++i)
            nearest =
                std::min(nearest, Vector3::Distance(point, finer.PointAt(finer.Length() * i / 2000.0f)));
        EXPECT_LT(nearest, 0.01f);
    }
    EXPECT_EQ(finer.PointAt(finer.Length()), points.back());
    EXPECT_EQ(finer.PointAt(-1.0f), points.front());
}

TEST(PathCurve, RepeatedPointsAreDroppedAndDegenerateCurvesStayPut) {
    PathCurve curve;
    const std::array<Vector3, 3> same = {Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(1, 2, 3)};
    curve.Build(same, PathType::CatmullRom, 10);
    EXPECT_EQ(curve.PointCount(), 1u);
    EXPECT_EQ(curve.Length(), 0.0f);
    EXPECT_EQ(curve.PointAt(5.0f), same[0]);

    const std::array<Vector3, 3> doubled = {Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 4)};
    curve.Build(doubled, PathType::CatmullRom, 10);
    EXPECT_EQ(curve.PointCount(), 2u);
    EXPECT_NEAR(curve.Length(), 4.0f, 1e-4f);
}

TEST_F(TweenTest, LookAheadTurnsTheMoverTowardsWhereItGoes) {
    struct Case {
        const char* name;
        PathType type;
        float lookAhead;
    };
    const std::vector<Vector3> points = {{0, 0, 10}, {10, 0, 10}};  // forward, then right
    const Case cases[] = {
        {"enemy on straight segments", PathType::Linear, 0.025f},
        {"player on a curve", PathType::CatmullRom, 0.025f},
        {"car looking far ahead", PathType::CatmullRom, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& mover = Make("Mover");
        mover.SetRotation(Quaternion::Euler(0, 180, 0));  // facing backwards before it starts
        TweenHandle h =
            Tween::Path(mover, points, 2, c.type, 10).SetEase(Ease::Linear).SetLookAhead(c.lookAhead);
        std::vector<Vector3> positions;
        std::vector<Vector3> forwards;
        for (int i = 0; i < Frames(2.0); ++i) {
            engine.RunFrames(1);
            positions.push_back(mover.Position());
            forwards.push_back(mover.Forward());
        }
        EXPECT_FALSE(h.IsActive());
        // Each frame it faces where it will be once it has covered the look-ahead's share of the path
        // (at constant speed that share of the frames later).
        const size_t ahead = static_cast<size_t>(std::lround(c.lookAhead * positions.size()));
        for (size_t i = 0; i + ahead < positions.size(); ++i) {
            SCOPED_TRACE(i);
            const Vector3 towards = (positions[i + ahead] - positions[i]).Normalized();
            EXPECT_GT(Vector3::Dot(forwards[i], towards), 0.995f);
        }
        // At the end it looks on along the last stretch: to the right.
        EXPECT_TRUE(ApproxEqual(forwards.back(), Vector3::Right(), 0.05f));
    }
}

TEST_F(TweenTest, PathStartsFromWhereTheMoverIsWhenTheTweenStarts) {
    Transform& mover = Make("Player", {0, 0, 0});
    const std::vector<Vector3> points = {{0, 0, 10}};
    Tween::Path(mover, points, 1, PathType::Linear).SetDelay(0.5f).SetEase(Ease::Linear);
    engine.RunFor(0.25);
    mover.SetPosition({0, 0, 6});  // moved during the delay: the path begins here
    engine.RunFor(0.25);
    engine.RunFor(0.5);
    EXPECT_TRUE(ApproxEqual(mover.Position(), {0, 0, 8}, 1e-3f));
}

TEST_F(TweenTest, PathWithoutDistanceEndsAtOnceWithItsCompletion) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool speedBased;
    };
    const Case cases[] = {
        {"no points", {}, false},
        {"only where it stands, speed based", {{2, 0, 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& mover = Make("Mover", {2, 0, 2});
        int completions = 0;
        Tween::Path(mover, c.points, c.speedBased ? 5.0f : 0.0f).SetSpeedBased(c.speedBased).OnComplete([&] {
            ++completions;
        });
        engine.RunFrames(2);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(mover.Position(), Vector3(2, 0, 2));
    }
}

}  // namespace
}  // namespace ks::test
