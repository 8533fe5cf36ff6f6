// Pins the math layer's conventions (left-handed, y up, z forward, degrees, Euler z-x-y) and the
// numerically delicate spots: gimbal lock, tiny angles, opposite vectors, angle wrapping.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <random>

#include "engine/math/Math.h"

namespace ks {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in ks beside the type
// and not in the unnamed namespace below. Nine significant digits are enough to tell any two
// different floats apart in a failure message.
void PrintTo(const Vector3& v, std::ostream* os) {
    *os << std::setprecision(9) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Found by the same lookup, and printed in the order x, y, z, w that the brace initialisers in
// these tests use.
void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << std::setprecision(9) << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace ks

namespace {

using ks::Color;
using ks::Matrix4x4;
using ks::Quaternion;
using ks::Vector2;
using ks::Vector2Int;
using ks::Vector3;
namespace Mathf = ks::Mathf;

// The sine and cosine of 45 degrees, and so each coordinate of a unit vector halfway between two
// axes.
const float kSqrtHalf = std::sqrt(0.5f);

// Goes through the PrintTo above, so the hand-written failure messages have the same nine digits
// as GoogleTest's own.
std::string Str(const Vector3& v) {
    return ::testing::PrintToString(v);
}

::testing::AssertionResult VecNear(const Vector3& got, const Vector3& want, float eps = 1e-5f) {
    // Some callers pass an eps of 0 where the result has to be exact.
    if (ks::ApproxEqual(got, want, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << Str(got) << ", want " << Str(want) << " (eps " << eps << ")";
}

// Two quaternions are the same rotation when they move the three axes to the same places.
::testing::AssertionResult SameRotation(const Quaternion& got, const Quaternion& want, float eps = 1e-5f) {
    // Comparing components would reject q against -q, although both are the same rotation. The
    // images of the three axes determine a rotation completely, so nothing is missed by looking
    // only at them.
    for (const Vector3& v : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        if (!ks::ApproxEqual(got * v, want * v, eps)) {
            return ::testing::AssertionFailure() << "axis " << Str(v) << " goes to " << Str(got * v)
                                                 << ", want " << Str(want * v) << " (eps " << eps << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Read-back Euler angles each lie in [0, 360), and never as -0, which would leak into scene dumps.
::testing::AssertionResult EulerInRange(const Vector3& e) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated range test so that NaN fails, since every comparison with NaN is
        // false. The sign bit is checked separately because -0 passes >= 0.
        if (!(e[i] >= 0.0f && e[i] < 360.0f) || std::signbit(e[i])) {
            return ::testing::AssertionFailure()
                   << "component " << i << " of " << Str(e) << " is outside [0, 360)";
        }
    }
    return ::testing::AssertionSuccess();
}

// In range, and equal to want modulo 360.
::testing::AssertionResult EulerNear(const Vector3& got, const Vector3& want, float eps = 1e-3f) {
    // The range has to be checked first because DeltaAngle ignores whole turns: 360 against 0 has
    // a difference of 0 and would pass below. The check also stops NaN, which the > comparison
    // would let through.
    if (auto inRange = EulerInRange(got); !inRange) return inRange;
    for (int i = 0; i < 3; ++i) {
        // The difference is taken the short way round, so 359.9999 is close to a wanted 0.
        if (std::fabs(Mathf::DeltaAngle(got[i], want[i])) > eps) {
            return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatrixNear(const Matrix4x4& got, const Matrix4x4& want, float eps = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The negated <= makes a NaN element fail; a plain > eps would accept it.
            if (!(std::fabs(got(row, col) - want(row, col)) <= eps)) {
                return ::testing::AssertionFailure() << "element (" << row << ", " << col << ") is "
                                                     << got(row, col) << ", want " << want(row, col);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Gives the other quaternion for the same rotation. The tests use it to show that interpolation,
// angles and equality do not depend on the sign.
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// ---------------------------------------------------------------------------------------------
// Frame and rotation conventions

TEST(MathConventions, CrossProductFollowsTheLeftHandedFrame) {
    struct Case {
        const char* name;
        Vector3 a, b, expected;
    };
    // The first three rows are one cycle of the axes. The last swaps the operands of the first,
    // which must flip the sign of the result.
    const Case cases[] = {
        {"right x up = forward", Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {"up x forward = right", Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {"forward x right = up", Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {"up x right = back", Vector3::Up(), Vector3::Right(), Vector3::Back()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The inputs contain only 0, 1 and -1, so the products are exact and no tolerance is
        // needed.
        EXPECT_TRUE(VecNear(Vector3::Cross(c.a, c.b), c.expected, 0.0f));
    }
}

TEST(MathConventions, PositiveTurnsAboutAnAxis) {
    struct Case {
        const char* name;
        Vector3 axis;
        float angle;
        Vector3 in, expected;
    };
    // Seen together, a positive yaw goes forward, right, back, and a positive pitch tips the nose
    // down. The axis (0, 5, 0) shows that AngleAxis normalises the axis itself.
    const Case cases[] = {
        {"yaw +90 takes forward to right", Vector3::Up(), 90, Vector3::Forward(), Vector3::Right()},
        {"yaw +90 takes right to back", Vector3::Up(), 90, Vector3::Right(), Vector3::Back()},
        {"yaw -90 takes forward to left", Vector3::Up(), -90, Vector3::Forward(), Vector3::Left()},
        {"pitch +90 takes forward to down", Vector3::Right(), 90, Vector3::Forward(), Vector3::Down()},
        {"pitch +90 takes up to forward", Vector3::Right(), 90, Vector3::Up(), Vector3::Forward()},
        {"roll +90 takes right to up", Vector3::Forward(), 90, Vector3::Right(), Vector3::Up()},
        {"axis length does not matter", {0, 5, 0}, 90, Vector3::Forward(), Vector3::Right()},
        {"yaw 180 takes forward to back", Vector3::Up(), 180, Vector3::Forward(), Vector3::Back()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::AngleAxis(c.angle, c.axis);
        EXPECT_TRUE(VecNear(q * c.in, c.expected));
        // The matrix built from the quaternion must turn the vector the same way, which ties the
        // two conventions together.
        EXPECT_TRUE(VecNear(Matrix4x4::Rotate(q).MultiplyVector(c.in), c.expected));
    }
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    // Forward, Right and Up on a quaternion return the turned axes, so after a yaw of 90 forward
    // points along the old right.
    EXPECT_TRUE(VecNear(yaw.Forward(), Vector3::Right()));
    EXPECT_TRUE(VecNear(yaw.Right(), Vector3::Back()));
    EXPECT_TRUE(VecNear(yaw.Up(), Vector3::Up()));
}

// ---------------------------------------------------------------------------------------------
// Euler angles

TEST(QuaternionEuler, AppliesZThenXThenY) {
    struct Case {
        const char* name;
        Vector3 euler, in, expected;
    };
    // Angles are listed as x, y, z, not in the order they apply. For {90, 0, 90}, the roll takes
    // right to up and the pitch then takes up to forward. With pitch first, right would stay put
    // and the roll would leave it at up.
    const Case cases[] = {
        {"yaw alone", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {"pitch alone", {90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {"roll alone", {0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // Each of these gives a different answer if the two turns are swapped.
        {"z before x", {90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {"z before y", {0, 90, 90}, Vector3::Right(), Vector3::Up()},
        {"x before y", {90, 90, 0}, Vector3::Up(), Vector3::Right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.in, c.expected));
    }
    // The rightmost factor acts first, so this product is roll 10, then pitch 30, then yaw 45.
    // Euler takes the same angles as (30, 45, 10).
    const Quaternion composed = Quaternion::AngleAxis(45, Vector3::Up()) *
                                Quaternion::AngleAxis(30, Vector3::Right()) *
                                Quaternion::AngleAxis(10, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 45, 10), composed));
}

TEST(QuaternionEuler, ReadsBackEachAngleInZeroTo360) {
    struct Case {
        const char* name;
        Vector3 in, expected;
        // Multiplies all four components after the quaternion is built. The default of 1 leaves it
        // a unit quaternion.
        float scale = 1.0f;
    };
    // A pitch of 120 reads back as 60 with yaw and roll turned by 180, which is the same rotation
    // with a pitch that is not past vertical. The tiny negative yaw matters because 360 - 1e-6
    // rounds to exactly 360 in a float, which lies outside the half-open range.
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}},
        {"plain angles", {30, 45, 10}, {30, 45, 10}},
        {"negative pitch", {-30, 0, 0}, {330, 0, 0}},
        {"negative yaw", {0, -90, 0}, {0, 270, 0}},
        {"negative roll", {0, 0, -45}, {0, 0, 315}},
        {"large yaw and roll", {10, 200, 350}, {10, 200, 350}},
        {"pitch past vertical flips yaw and roll", {120, 0, 0}, {60, 180, 180}},
        {"full turn reads as zero", {0, 360, 0}, {0, 0, 0}},
        {"tiny negative yaw rounds to 0, never to 360", {0, -1e-6f, 0}, {0, 0, 0}},
        {"non-unit quaternion", {30, 45, 10}, {30, 45, 10}, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q = Quaternion::Euler(c.in);
        q = {q.x * c.scale, q.y * c.scale, q.z * c.scale, q.w * c.scale};
        // EulerNear accepts a difference of whole turns, so it is the range check inside it that
        // refuses a read-back of 360.
        EXPECT_TRUE(EulerNear(q.EulerAngles(), c.expected));
    }
}

TEST(QuaternionEuler, GimbalLockReadBackIsTheSameRotation) {
    struct Case {
        const char* name;
        Vector3 in;
    };
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many pairs of angles give
    // one rotation. The table therefore holds no expected angles. The values beside the pole test
    // the switch into that case; 89.99999f is the last float below 90.
    const Case cases[] = {
        {"pitch +90 with yaw and roll", {90, 30, 20}},
        {"pitch -90 with yaw and roll", {-90, 10, 40}},
        {"pitch 270", {270, 45, 0}},
        {"pitch +90 alone", {90, 0, 0}},
        {"just below +90", {89.999f, 10, 20}},
        {"just above +90", {90.001f, 200, -30}},
        {"just short of -90", {-89.9999f, 300, 5}},
        {"a hair from +90", {89.99999f, 123, 77}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.EulerAngles();
        EXPECT_TRUE(EulerInRange(e));
        // Only the rotation rebuilt from the angles is compared, since the split between yaw and
        // roll is free here.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }
}

TEST(QuaternionEuler, ReadBackRoundTripsAcrossManyRotations) {
    // The fixed seed repeats the same samples from run to run of one build. Another compiler or
    // standard library may draw different ones.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::uniform_real_distribution<float> nearPole(-0.01f, 0.01f);
    // Even i draws any pitch up to two turns either way. Odd i alternates between the poles: i = 1
    // lands within 0.01 degrees of +90, i = 3 of -90, and so on, which makes 1000 samples at each.
    for (int i = 0; i < 4000; ++i) {
        // Every other sample sits right next to gimbal lock, where read-back is hardest.
        const float x = (i % 2 == 0) ? angle(rng) : ((i % 4 == 1) ? 90.0f : -90.0f) + nearPole(rng);
        const Quaternion q = Quaternion::Euler(x, angle(rng), angle(rng));
        const Vector3 e = q.EulerAngles();
        // The trace carries the pitch and the angles read back, so a failing sample can be looked
        // at without running the loop again.
        SCOPED_TRACE(testing::Message() << "sample " << i << " x " << x << " read back " << Str(e));
        // ASSERT ends the test at the first bad sample, so one defect does not print thousands of
        // failures.
        ASSERT_TRUE(EulerInRange(e));
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-5f));
    }
}

// ---------------------------------------------------------------------------------------------
// Building rotations

TEST(QuaternionLook, LookRotationTurnsForwardToTheDirection) {
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 expectedEuler;
    };
    // Looking down is a positive pitch, so (0, -1, 1) gives 45, while the upward (1, 1, 0) gives
    // -45, read back as 315. The lengths differ on purpose: only the direction counts.
    const Case cases[] = {
        {"from origin towards (1, 0, 1)", {1, 0, 1}, {0, 45, 0}},
        {"straight back", {0, 0, -1}, {0, 180, 0}},
        {"left", {-3, 0, 0}, {0, 270, 0}},
        {"down and ahead", {0, -1, 1}, {45, 0, 0}},
        {"up and to the right", {1, 1, 0}, {315, 90, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::LookRotation(c.forward);
        // The expected roll is 0 in each row, so this also checks that the default up keeps the
        // view level, which the forward check below cannot see.
        EXPECT_TRUE(EulerNear(q.EulerAngles(), c.expectedEuler));
        EXPECT_TRUE(VecNear(q * Vector3::Forward(), c.forward.Normalized()));
    }
}

TEST(QuaternionLook, LookRotationHonoursUpAndSurvivesDegenerateInput) {
    struct Case {
        const char* name;
        Vector3 forward, up;
        Vector3 expectedForward, expectedUp;
    };
    // In the second row up is already perpendicular to forward, so the expected value is (0, 1,
    // 0.5) divided by its length, the square root of 1.25. In the last row up has no part
    // perpendicular to forward and cannot fix the roll; the test pins the result to back.
    const Case cases[] = {
        {"rolled so up is right", Vector3::Forward(), Vector3::Right(), Vector3::Forward(), Vector3::Right()},
        {"up only needs to be roughly up",
         Vector3::Right(),
         {0, 1, 0.5f},
         Vector3::Right(),
         {0, 0.894427f, 0.447214f}},
        {"zero forward gives identity", Vector3::Zero(), Vector3::Up(), Vector3::Forward(), Vector3::Up()},
        {"forward along up still faces it", Vector3::Up(), Vector3::Up(), Vector3::Up(), Vector3::Back()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(VecNear(q.Forward(), c.expectedForward));
        EXPECT_TRUE(VecNear(q.Up(), c.expectedUp));
    }
}

TEST(QuaternionFromTo, TurnsTheShortestWay) {
    struct Case {
        const char* name;
        Vector3 from, to;
    };
    // For opposite vectors the cross product is zero and gives no axis, so one has to be chosen.
    // Nearly opposite vectors leave only a tiny cross product, where rounding weighs most. Vectors
    // that differ only in length need no turn.
    const Case cases[] = {
        {"forward to right", Vector3::Forward(), Vector3::Right()},
        {"up to an arbitrary direction", Vector3::Up(), {1, 2, 3}},
        {"same direction, other length", {0, 0, 2}, {0, 0, 5}},
        {"opposite along x", {1, 0, 0}, {-1, 0, 0}},
        {"opposite along y", Vector3::Up(), Vector3::Down()},
        {"nearly opposite", {1, 0, 0}, {-1, 1e-4f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalised because the rotation changes direction, never length.
        EXPECT_TRUE(VecNear(q * c.from.Normalized(), c.to.Normalized(), 2e-5f));
        // Reaching the target is not enough: many rotations do that with an added twist about it.
        // The shortest one turns by exactly the angle between the two vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // Turning a level direction around is a yaw, so whatever it carries stays upright.
    EXPECT_TRUE(VecNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(),
                        Vector3::Up()));
}

TEST(QuaternionAngleAxis, ToAngleAxisRecoversTheTurn) {
    struct Case {
        const char* name;
        float angle;
        Vector3 axis;
        float expectedAngle;
        Vector3 expectedAxis;
    };
    // The angle comes back without a sign, so -60 about right becomes 60 about left. A turn of 270
    // stays 270 and is not rewritten as 90 about the opposite axis. With no turn each axis would
    // be correct, and x is the one reported.
    const Case cases[] = {
        {"quarter yaw", 90, Vector3::Up(), 90, Vector3::Up()},
        {"unnormalised diagonal axis", 45, {1, 1, 0}, 45, {kSqrtHalf, kSqrtHalf, 0}},
        {"negative angle flips the axis", -60, Vector3::Right(), 60, Vector3::Left()},
        {"more than half a turn", 270, Vector3::Forward(), 270, Vector3::Forward()},
        {"no turn reports the x axis", 0, Vector3::Up(), 0, Vector3::Right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value that no case expects, so a call that left it unset would fail.
        float angle = -1;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.expectedAngle, 1e-3f);
        EXPECT_TRUE(VecNear(axis, c.expectedAxis));
    }
    // A zero axis has no direction to turn about and must give the identity, not NaN.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity()));
}

// ---------------------------------------------------------------------------------------------
// Interpolation and comparison

TEST(QuaternionInterpolation, SlerpTakesTheShortWayAtConstantSpeed) {
    const Quaternion yaw90 = Quaternion::AngleAxis(90, Vector3::Up());
    struct Case {
        const char* name;
        Quaternion a, b;
        float t;
        Quaternion expected;
    };
    // From 10 to 350 the short way is 20 degrees through 0, so the midpoint is the identity and
    // not a yaw of 180. The wide turn tests the constant speed: a quarter of 160 is 40, while
    // blending the components and normalising would give about 34.5.
    const Case cases[] = {
        {"midpoint", Quaternion::Identity(), yaw90, 0.5f, Quaternion::AngleAxis(45, Vector3::Up())},
        {"t above 1 clamps", Quaternion::Identity(), yaw90, 2.0f, yaw90},
        {"t below 0 clamps", Quaternion::Identity(), yaw90, -1.0f, Quaternion::Identity()},
        {"short way through 0", Quaternion::AngleAxis(10, Vector3::Up()),
         Quaternion::AngleAxis(350, Vector3::Up()), 0.5f, Quaternion::Identity()},
        {"negated target is the same rotation", Quaternion::Identity(), Negated(yaw90), 0.5f,
         Quaternion::AngleAxis(45, Vector3::Up())},
        {"quarter of a wide turn is a quarter of the angle", Quaternion::Identity(),
         Quaternion::AngleAxis(160, Vector3::Up()), 0.25f, Quaternion::AngleAxis(40, Vector3::Up())},
        {"tilted axis", Quaternion::Euler(0, 0, 0), Quaternion::AngleAxis(120, {1, 1, 1}), 0.5f,
         Quaternion::AngleAxis(60, {1, 1, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(c.a, c.b, c.t), c.expected));
    }
    // With t = 2 the turn goes on past the target at the same rate, from 30 to 60.
    EXPECT_TRUE(SameRotation(
        Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::AngleAxis(30, Vector3::Up()), 2.0f),
        Quaternion::AngleAxis(60, Vector3::Up())));
    // At the midpoint, symmetry makes a normalised component blend agree with Slerp, so 45 is
    // exact here and would not be at other values of t. The negated target checks that Lerp takes
    // the short way too.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Identity(), Negated(yaw90), 0.5f),
                             Quaternion::AngleAxis(45, Vector3::Up())));
}

TEST(QuaternionInterpolation, RotateTowardsClampsTheStep) {
    const Quaternion yaw90 = Quaternion::AngleAxis(90, Vector3::Up());
    struct Case {
        const char* name;
        Quaternion from, to;
        float maxDegrees;
        Quaternion expected;
    };
    // The step is in degrees. A step larger than the gap must stop on the target, as 200 does at
    // 90. Going to 350 from 0 the gap is -10, so a step of 5 ends at -5.
    const Case cases[] = {
        {"partial step", Quaternion::Identity(), yaw90, 30, Quaternion::AngleAxis(30, Vector3::Up())},
        {"step larger than the gap lands on target", Quaternion::Identity(), yaw90, 200, yaw90},
        {"zero step stays", Quaternion::Identity(), yaw90, 0, Quaternion::Identity()},
        {"short way to 350", Quaternion::Identity(), Quaternion::Euler(0, 350, 0), 5,
         Quaternion::AngleAxis(-5, Vector3::Up())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(c.from, c.to, c.maxDegrees), c.expected));
    }
}

TEST(QuaternionCompare, AngleAndEquality) {
    const Quaternion yaw30 = Quaternion::AngleAxis(30, Vector3::Up());
    struct AngleCase {
        const char* name;
        Quaternion a, b;
        float expected;
    };
    // The tiny case guards the way the angle is computed. Half of 0.05 degrees has a cosine only
    // about 1e-7 below 1, which is one or two float steps, so an arccosine of the dot product
    // would be too coarse.
    const AngleCase angles[] = {
        {"same axis", yaw30, Quaternion::AngleAxis(100, Vector3::Up()), 70},
        {"short way round", Quaternion::Identity(), Quaternion::AngleAxis(270, Vector3::Up()), 90},
        {"tiny angles stay accurate", Quaternion::Identity(), Quaternion::AngleAxis(0.05f, Vector3::Up()),
         0.05f},
        {"sign of q does not matter", yaw30, Negated(yaw30), 0},
    };
    for (const auto& c : angles) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-3f);
    }
    struct EqualCase {
        const char* name;
        Quaternion a, b;
        bool equal;
    };
    // Equality has a tolerance and ignores the sign of the quaternion: 0.05 degrees apart still
    // counts as equal, 1 degree does not.
    const EqualCase equals[] = {
        {"same", yaw30, Quaternion::AngleAxis(30, Vector3::Up()), true},
        {"negated", yaw30, Negated(yaw30), true},
        {"within a twentieth of a degree", yaw30, Quaternion::AngleAxis(30.05f, Vector3::Up()), true},
        {"a degree apart", yaw30, Quaternion::AngleAxis(31, Vector3::Up()), false},
    };
    for (const auto& c : equals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Both operators are called, so they cannot drift apart when one of them is changed.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(QuaternionAlgebra, ProductAppliesRightOperandFirstAndInverseUndoes) {
    const Quaternion a = Quaternion::Euler(30, 45, 10);
    const Quaternion b = Quaternion::Euler(-70, 200, 5);
    const Vector3 v(1, -2, 3);
    // Rotating by the product equals rotating by b and then by a.
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v)));
    // Makes sure that a and b do not commute; if they did, the check above would hold for either
    // order of the product.
    EXPECT_FALSE(ks::ApproxEqual((a * b) * v, (b * a) * v, 1e-2f));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(a) * a, Quaternion::Identity()));
    const Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
    // Doubling all four components keeps the rotation but not the unit length. Inverse still has
    // to undo it, so a plain sign flip of x, y and z has to be harmless at any length or be
    // rescaled.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(scaled) * a, Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(scaled.Normalized(), a));
}

// ---------------------------------------------------------------------------------------------
// Vector3

TEST(Vector3Test, NormalizedAndAngles) {
    // A vector this short counts as having no direction. Callers get zero, not a unit vector made
    // from rounding noise.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_TRUE(VecNear(Vector3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0}));
    struct Case {
        const char* name;
        Vector3 from, to;
        float expected;
    };
    // The zero vector has no angle to anything and reports 0. The last case is an angle of 1e-4
    // radians, whose cosine rounds to 1 in a float, so an arccosine would return 0 and miss the
    // tolerance below.
    const Case cases[] = {
        {"right angle", Vector3::Right(), Vector3::Up(), 90},
        {"opposite", Vector3::Forward(), Vector3::Back(), 180},
        {"lengths do not matter", {1, 1, 0}, {2, 2, 0}, 0},
        {"zero vector gives 0", Vector3::Zero(), Vector3::Up(), 0},
        {"tiny angle stays accurate", {1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * Mathf::Rad2Deg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-5f);
    }
}

TEST(Vector3Test, SignedAngleMatchesTheTurnDirection) {
    struct Case {
        const char* name;
        Vector3 from, to, axis;
        float expected;
    };
    // The sign follows the cross product of from and to measured along the axis. Forward x right
    // is up, so that turn is positive about up and negative about down.
    const Case cases[] = {
        {"forward to right about up is positive", Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90},
        {"forward to left about up is negative", Vector3::Forward(), Vector3::Left(), Vector3::Up(), -90},
        {"about down the sign flips", Vector3::Forward(), Vector3::Right(), Vector3::Down(), -90},
        {"forward to down about right is positive", Vector3::Forward(), Vector3::Down(), Vector3::Right(),
         90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The computed angle is fed back into AngleAxis below, so a sign error in either function
        // shows up unless both share it.
        const float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(angle, c.expected, 1e-4f);
        // The sign agrees with the quaternion turn of the same angle.
        EXPECT_TRUE(VecNear(Quaternion::AngleAxis(angle, c.axis) * c.from, c.to));
    }
}

TEST(Vector3Test, ProjectionsAndReflection) {
    struct Case {
        const char* name;
        Vector3 got, expected;
    };
    // The results are computed while the table is built, so the trace below names a failed
    // comparison but not a crash inside one of the calls. Projecting (3, 4, 5) onto (0, 10, 0)
    // gives 40 / 100 of the normal, which is (0, 4, 0). Projecting onto zero must not divide by
    // its zero length.
    const Case cases[] = {
        {"project onto a long normal", Vector3::Project({3, 4, 5}, {0, 10, 0}), {0, 4, 0}},
        {"project onto zero", Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero()},
        {"project on plane", Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}},
        {"reflect off the floor", Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}},
        {"clamp magnitude shortens", Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}},
        {"clamp magnitude keeps short vectors", Vector3::ClampMagnitude({1, 0, 0}, 2), {1, 0, 0}},
        {"move towards stops short", Vector3::MoveTowards(Vector3::Zero(), {10, 0, 0}, 3), {3, 0, 0}},
        {"move towards does not overshoot", Vector3::MoveTowards(Vector3::Zero(), {1, 0, 0}, 3), {1, 0, 0}},
        {"lerp clamps t", Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), {2, 4, 6}},
        {"lerp unclamped extrapolates", Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), {3, 6, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(c.got, c.expected));
    }
}

TEST(Vector3Test, SlerpTurnsDirectionAndLerpsLength) {
    struct Case {
        const char* name;
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Direction and length are blended separately. Halfway between lengths 2 and 4 is 3, at 45
    // degrees, so x and z are each 3 times the square root of one half. A third of the quarter
    // turn is 30 degrees, with sine 0.5 and cosine 0.866025. A zero end has no direction to turn
    // from, so a plain lerp is expected.
    const Case cases[] = {
        {"halfway between axes, length halfway",
         {2, 0, 0},
         {0, 0, 4},
         0.5f,
         {3 * kSqrtHalf, 0, 3 * kSqrtHalf}},
        {"a third of the way", Vector3::Forward(), Vector3::Right(), 1.0f / 3.0f, {0.5f, 0, 0.866025f}},
        {"t clamps", {1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},
        {"zero end falls back to lerp", Vector3::Zero(), {0, 2, 0}, 0.5f, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Vector3::Slerp(c.a, c.b, c.t), c.expected));
    }
    // Opposite directions have no unique great circle; any unit perpendicular is fine, NaN is not.
    const Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    // Only the length and the right angle are checked, so the choice of plane stays free. NaN
    // would fail both comparisons.
    EXPECT_NEAR(mid.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::Forward()), 0.0f, 1e-5f);
}

TEST(Vector3Test, RotateTowardsLimitsTurnAndLength) {
    struct Case {
        const char* name;
        Vector3 current, target;
        // The turn limit is in radians, unlike the degrees that Quaternion::RotateTowards takes,
        // and the second limit is the largest change in length.
        float maxRadians, maxMagnitude;
        Vector3 expected;
    };
    // Turn and length are limited independently: in the second row the 90 degree turn finishes
    // while the length only goes from 1 to 2 on its way to 3. A negative turn moves away from the
    // target and ends when it points the opposite way, so -10 radians stops at left and does not
    // keep circling.
    const Case cases[] = {
        {"eighth turn", Vector3::Forward(), Vector3::Right(), Mathf::PI / 4, 0, {kSqrtHalf, 0, kSqrtHalf}},
        {"turn completes, length steps", Vector3::Forward(), {3, 0, 0}, Mathf::PI, 1, {2, 0, 0}},
        {"same direction, length arrives", {0, 0, 2}, {0, 0, 5}, 0.1f, 10, {0, 0, 5}},
        {"zero current moves like MoveTowards", Vector3::Zero(), {0, 0, 4}, 1, 1, {0, 0, 1}},
        {"negative step turns away",
         Vector3::Forward(),
         Vector3::Right(),
         -Mathf::PI / 4,
         0,
         {-kSqrtHalf, 0, kSqrtHalf}},
        {"turning away stops opposite the target", Vector3::Forward(), Vector3::Right(), -10, 0,
         Vector3::Left()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            VecNear(Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected));
    }
}

// ---------------------------------------------------------------------------------------------
// Matrix4x4

TEST(Matrix4x4Test, StorageIsColumnMajor) {
    // Element (row, column) is stored at m[column * 4 + row], so the translation in column 3 fills
    // m[12] to m[14]. The pair (0, 3) and (3, 0) below would swap if the storage or the index
    // operator were transposed.
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(3, 0), 0.0f);
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    struct Case {
        const char* name;
        Vector3 pos;
        Quaternion rot;
        Vector3 scale;
    };
    // The scale of -1 in the last row mirrors the space and makes the determinant negative, which
    // the inverse has to handle. Every scale is non-zero, since a zero would leave no inverse.
    const Case cases[] = {
        {"identity", Vector3::Zero(), Quaternion::Identity(), Vector3::One()},
        {"rotated and moved", {1, 2, 3}, Quaternion::Euler(30, 45, 10), Vector3::One()},
        {"non-uniform scale", {-5, 0, 2}, Quaternion::Euler(0, 90, 0), {2, 3, 0.5f}},
        {"gimbal rotation, mirrored", {10, -20, 30}, Quaternion::Euler(90, 30, 20), {-1, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        // The product is checked from both sides, although for exact arithmetic one would be
        // enough.
        EXPECT_TRUE(MatrixNear(m * m.Inverse(), Matrix4x4::Identity()));
        EXPECT_TRUE(MatrixNear(m.Inverse() * m, Matrix4x4::Identity()));
        // Scale first, then rotate, then translate.
        const Vector3 v(0.5f, -1, 2);
        EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(v), c.pos + c.rot * Vector3::Scale(c.scale, v), 1e-4f));
        // MultiplyPoint also divides by w. For a TRS matrix w is 1, so it must agree with the
        // shorter 3x4 version.
        EXPECT_TRUE(VecNear(m.MultiplyPoint(v), m.MultiplyPoint3x4(v), 1e-4f));
        // A vector is a direction, so the translation must have no effect on it.
        EXPECT_TRUE(VecNear(m.MultiplyVector(v), c.rot * Vector3::Scale(c.scale, v), 1e-4f));
        // The position is read straight from the matrix and so has to match exactly.
        EXPECT_TRUE(VecNear(m.GetPosition(), c.pos, 0.0f));
    }
}

TEST(Matrix4x4Test, ProductAndGeneralInverse) {
    // Translate * Scale scales first: (1,1,1) -> (2,2,2) -> (3,2,2); the other order would give (4,2,2).
    const Matrix4x4 ts = Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({2, 2, 2});
    EXPECT_TRUE(VecNear(ts.MultiplyPoint({1, 1, 1}), {3, 2, 2}));
    const Matrix4x4 p = Matrix4x4::Perspective(60, 0.5625f, 0.3f, 1000);
    // A projection matrix has a bottom row other than (0, 0, 0, 1), so an inverse that assumed an
    // affine matrix would fail here.
    EXPECT_TRUE(MatrixNear(p * p.Inverse(), Matrix4x4::Identity(), 1e-4f));
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    EXPECT_TRUE(MatrixNear(m.Transpose().Transpose(), m, 0.0f));
    EXPECT_TRUE(MatrixNear(m.Inverse().Transpose(), m.Transpose().Inverse()));
    // The determinant of a TRS matrix is the product of its scales, 2 * 2 * 2 = 8, because the
    // rotation contributes 1 and the translation nothing.
    EXPECT_NEAR(m.Determinant(), 8.0f, 1e-4f);
    // Dense matrices exercise every cofactor; affine and projection matrices leave many of them zero.
    struct Case {
        const char* name;
        Matrix4x4 m;
        float det;
    };
    // Transposing leaves a determinant unchanged, so the expected values hold whether the 16
    // numbers are read as rows or as columns.
    const Case dense[] = {
        {"small integers", {{2, 1, 0, 3, 1, 3, 1, 0, 0, 1, 4, 1, 1, 0, 2, 5}}, 40},
        {"mixed signs and scales", {{0.5f, -2, 3, 1, 4, 0.25f, -1, 2, -3, 1, 2, 0.5f, 1, 5, -2, 3}}, -7.75f},
    };
    for (const auto& c : dense) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.m.Determinant(), c.det, 1e-3f);
        EXPECT_TRUE(MatrixNear(c.m * c.m.Inverse(), Matrix4x4::Identity(), 1e-5f));
        EXPECT_TRUE(MatrixNear(c.m.Inverse() * c.m, Matrix4x4::Identity(), 1e-5f));
    }
    // A scale of 0 in y flattens space and has no inverse. The result must be exactly a
    // default-constructed matrix, not infinities or NaN.
    EXPECT_TRUE(MatrixNear(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4{}, 0.0f));
}

TEST(Matrix4x4Test, WorldToCameraFromPoseIsTheInversePose) {
    // A camera at (0, 1, -10) yawed 90 degrees looks along +x; its right is world back (-z).
    const Vector3 pos(0, 1, -10);
    const Quaternion rot = Quaternion::Euler(0, 90, 0);
    // The view matrix undoes the pose: it subtracts the position, then turns by the inverse
    // rotation.
    const Matrix4x4 view = Matrix4x4::WorldToCameraFromPose(pos, rot);
    struct Case {
        const char* name;
        Vector3 world, camera;
    };
    // Camera space keeps +z as ahead, so the point five metres in front has z = 5, not -5. For (0,
    // 1, -12) the offset from the camera is (0, 0, -2); the camera's right is -z, so it becomes x
    // = 2.
    const Case cases[] = {
        {"camera position is the origin", pos, Vector3::Zero()},
        {"five metres ahead", {5, 1, -10}, {0, 0, 5}},
        {"two metres to the right", {0, 1, -12}, {2, 0, 0}},
        {"above", {0, 4, -10}, {0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(view.MultiplyPoint3x4(c.world), c.camera, 1e-5f));
    }
    // Applying the pose and then the view must cancel out. The scale is one because a camera pose
    // has none.
    EXPECT_TRUE(MatrixNear(view * Matrix4x4::TRS(pos, rot, Vector3::One()), Matrix4x4::Identity()));
}

TEST(Matrix4x4Test, ProjectionsMapViewSpaceToNdc) {
    const float aspect = 1080.0f / 1920.0f;
    const Matrix4x4 persp = Matrix4x4::Perspective(60, aspect, 0.3f, 1000);
    // The field of view of 60 degrees is vertical, so half of it gives the top edge: at distance
    // 10 that is 10 * tan(30), about 5.77. The right edge is this times the aspect of 0.5625,
    // about 3.25.
    const float halfHeightAt10 = 10 * std::tan(30 * Mathf::Deg2Rad);
    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 3, 0.1f, 100);
    struct Case {
        const char* name;
        const Matrix4x4* projection;
        Vector3 view, ndc;
    };
    // Depth runs from -1 at the near plane to 1 at the far plane. The two edge rows take their z
    // from the projection itself, so they test only x and y. The ortho box is off centre in y,
    // from -1 to 3, so its middle is y = 1, and its middle depth is (0.1 + 100) / 2 = 50.05.
    const Case cases[] = {
        {"near plane centre", &persp, {0, 0, 0.3f}, {0, 0, -1}},
        {"far plane centre", &persp, {0, 0, 1000}, {0, 0, 1}},
        {"top edge of the view", &persp, {0, halfHeightAt10, 10}, {0, 1, persp.MultiplyPoint({0, 0, 10}).z}},
        {"right edge of the view",
         &persp,
         {halfHeightAt10 * aspect, 0, 10},
         {1, 0, persp.MultiplyPoint({0, 0, 10}).z}},
        {"ortho near bottom left", &ortho, {-2, -1, 0.1f}, {-1, -1, -1}},
        {"ortho far top right", &ortho, {2, 3, 100}, {1, 1, 1}},
        {"ortho centre", &ortho, {0, 1, 50.05f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(c.projection->MultiplyPoint(c.view), c.ndc, 1e-4f));
    }
    // A point straight ahead of a posed camera lands in the middle of the screen, inside the depth range.
    const Vector3 camPos(3, 2, 1);
    const Quaternion camRot = Quaternion::LookRotation({1, -0.5f, 2});
    // The right operand acts first: world to camera, then projection. The other order would
    // project before moving into camera space.
    const Matrix4x4 viewProj = persp * Matrix4x4::WorldToCameraFromPose(camPos, camRot);
    // The distance of 7 is arbitrary but has to lie between the near plane at 0.3 and the far
    // plane at 1000 for the depth checks to hold.
    const Vector3 ndc = viewProj.MultiplyPoint(camPos + camRot.Forward() * 7);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    // Depth grows with distance.
    EXPECT_LT(persp.MultiplyPoint({0, 0, 5}).z, persp.MultiplyPoint({0, 0, 50}).z);
}

// ---------------------------------------------------------------------------------------------
// Scalars, 2D, colour

TEST(MathfTest, ScalarHelpers) {
    struct Case {
        const char* name;
        float got, expected;
    };
    // LerpAngle does not wrap its result: halfway from 350 to 10 is 360, not 0. MoveTowardsAngle
    // returns the target as given when it arrives, so 10 and not 370. A half turn counts as +180.
    // PingPong(-1, 2) folds to 1, SmoothStep at 0.25 is 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625,
    // and the reversed InverseLerp is (12 - 20) / (10 - 20) = 0.8. An empty range and a zero
    // Repeat length return 0 and do not divide by zero.
    const Case cases[] = {
        {"DeltaAngle plain", Mathf::DeltaAngle(0, 90), 90},
        {"DeltaAngle across 0 backwards", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle across 0 forwards", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle several turns", Mathf::DeltaAngle(720, 30), 30},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 540), 180},
        {"Repeat above", Mathf::Repeat(370, 360), 10},
        {"Repeat negative", Mathf::Repeat(-10, 360), 350},
        {"Repeat zero length", Mathf::Repeat(5, 0), 0},
        {"LerpAngle short way, unwrapped", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle short way down", Mathf::LerpAngle(10, 350, 0.5f), 0},
        {"LerpAngle clamps t", Mathf::LerpAngle(0, 90, 2), 90},
        {"MoveTowardsAngle steps across 0", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350, 10, 30), 10},
        {"MoveTowardsAngle steps down", Mathf::MoveTowardsAngle(10, 350, 5), 5},
        {"MoveTowards steps", Mathf::MoveTowards(5, -5, 2), 3},
        {"MoveTowards arrives", Mathf::MoveTowards(0, 1, 3), 1},
        {"PingPong rising", Mathf::PingPong(1, 2), 1},
        {"PingPong falling", Mathf::PingPong(3, 2), 1},
        {"PingPong back at start", Mathf::PingPong(4, 2), 0},
        {"PingPong negative time", Mathf::PingPong(-1, 2), 1},
        {"SmoothStep middle", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep eases", Mathf::SmoothStep(0, 10, 0.25f), 1.5625f},
        {"SmoothStep clamps", Mathf::SmoothStep(0, 10, 2), 10},
        {"InverseLerp inside", Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp clamps", Mathf::InverseLerp(10, 20, 30), 1},
        {"InverseLerp reversed range", Mathf::InverseLerp(20, 10, 12), 0.8f},
        {"InverseLerp empty range", Mathf::InverseLerp(5, 5, 5), 0},
        {"Lerp clamps", Mathf::Lerp(0, 10, 1.5f), 10},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(0, 10, 1.5f), 15},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Sign of negative", Mathf::Sign(-2), -1},
        {"Clamp float", Mathf::Clamp(1.5f, -1.0f, 1.0f), 1},
        {"Clamp int", static_cast<float>(Mathf::Clamp(-7, -3, 3)), -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got, c.expected, 1e-4f);
    }
    struct ApproxCase {
        const char* name;
        float a, b;
        bool equal;
    };
    // The tolerance scales with the values. A gap of 0.5 is accepted at a million, where floats
    // are 0.0625 apart, but 0 and 1e-10 are different. Comparing a computed result with 0 this way
    // is therefore far stricter than comparing it with 1.
    const ApproxCase approx[] = {
        {"one ulp-ish apart", 1, 1 + 1e-7f, true},
        {"a thousandth apart", 1, 1.001f, false},
        {"relative at large values", 1e6f, 1e6f + 0.5f, true},
        {"relative near zero", 0, 1e-10f, false},
    };
    for (const auto& c : approx) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal);
    }
}

TEST(Vector2Test, AnglesMovesAndGrids) {
    // Vector2::Angle has no sign: a quarter turn either way gives 90, as this line and the next
    // show.
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, 0}), 180, 1e-4f);
    // The same small angle as in the Vector3 test, again too small to survive an arccosine of a
    // float cosine.
    EXPECT_NEAR(Vector2::Angle({1, 0}, {1, 1e-4f}), 1e-4f * Mathf::Rad2Deg, 1e-5f);
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::Zero());
    // The target is 5 away, so a step of 2.5 covers half of it and ends at (1.5, 2).
    const Vector2 step = Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f);
    EXPECT_NEAR(step.x, 1.5f, 1e-5f);
    EXPECT_NEAR(step.y, 2.0f, 1e-5f);
    // A step longer than the distance must return the target itself, so the comparison needs no
    // tolerance.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10), Vector2(3, 4));
    EXPECT_NEAR(Vector2::Distance({1, 1}, {4, 5}), 5.0f, 1e-6f);
    EXPECT_NEAR(Vector2Int(3, -4).Magnitude(), 5.0f, 1e-6f);
    // The multiplication binds first: (1, 2) + (6, 8) = (7, 10).
    EXPECT_EQ((Vector2Int(1, 2) + Vector2Int(3, 4) * 2).ToVector2(), Vector2(7, 10));
}

TEST(ColorTest, LerpIncludesAlphaAndClamps) {
    // Alpha is blended like the other channels, so a quarter of the way from clear to white is
    // 0.25 in all four.
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 0.25f), Color(0.25f, 0.25f, 0.25f, 0.25f));
    // With t = 2 the result stays at white and does not go above 1.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2), Color::White());
    // Colours multiply channel by channel, alpha included: red's 1 times gray's 0.5 gives 0.5, and
    // the alphas 1 and 1 give 1.
    EXPECT_EQ(Color::Red() * Color::Gray(), Color(0.5f, 0, 0, 1));
}

}  // namespace
