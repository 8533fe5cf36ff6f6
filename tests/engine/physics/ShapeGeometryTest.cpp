// Exact ray, containment and distance answers on single shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ShapeGeometry.h"

namespace ks {
namespace {

// The box is given by half extents, so {0.5, 0.5, 0.5} is a unit cube. The rotation turns it about
// its own centre.
ShapeGeometry MakeBox(Vector3 center, Vector3 half, Quaternion rotation = Quaternion::Identity()) {
    ShapeGeometry g;
    g.kind = ShapeKind::Box;
    g.center = center;
    g.halfExtents = half;
    g.rotation = rotation;
    return g;
}
// Sets no rotation, since a sphere looks the same however it is turned.
ShapeGeometry MakeSphere(Vector3 center, float radius) {
    ShapeGeometry g;
    g.kind = ShapeKind::Sphere;
    g.center = center;
    g.radius = radius;
    return g;
}
// Upright capsule (local y) unless rotated.
ShapeGeometry MakeCapsule(Vector3 center, float radius, float halfSegment,
                          Quaternion rotation = Quaternion::Identity()) {
    ShapeGeometry g;
    g.kind = ShapeKind::Capsule;
    g.center = center;
    g.radius = radius;
    // Half the length of the straight part, without the caps. With halfSegment 1 and radius 0.5
    // the capsule reaches 1.5 from its centre along its axis.
    g.halfSegment = halfSegment;
    g.rotation = rotation;
    return g;
}

TEST(ShapeGeometry, RaysHitTheFirstSurfaceWithItsNormal) {
    // For the ray at y = 1.2, which passes 0.2 above the centre of the upper cap at y = 1. The
    // cap's half width there is sqrt(0.5² - 0.2²), about 0.458, so the ray from x = -5 hits after
    // about 4.542.
    const float capX = std::sqrt(0.25f - 0.04f);
    struct Case {
        const char* name;
        ShapeGeometry shape;
        Vector3 origin, direction;
        float maxDistance;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // Directions are unit vectors, so distances can be read off the coordinates. The turned box
    // has its half extent of 1 along z, giving 5 - 1 = 4. The lying capsule has its axis along x,
    // and x = 0.7 is still over the straight part, so the ray meets the side at y = 0.5 after 4.5.
    // Near misses sit just past a limit: 1.01 beside a radius of 1, 1.51 above a top at 1.5, and a
    // maximum of 4.4 before a face at 4.5.
    const Case cases[] = {
        {"box face", MakeBox({}, {0.5f, 0.5f, 0.5f}), {0, 0, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
        {"box from above",
         MakeBox({1, 0, 0}, {0.5f, 2, 0.5f}),
         {1, 10, 0},
         {0, -1, 0},
         100,
         true,
         8.0f,
         {0, 1, 0}},
        {"turned box shows its long side",
         MakeBox({}, {1, 0.5f, 0.5f}, Quaternion::AngleAxis(90, Vector3::Up())),
         {0, 0, -5},
         {0, 0, 1},
         100,
         true,
         4.0f,
         {0, 0, -1}},
        {"parallel ray beside a box",
         MakeBox({}, {0.5f, 0.5f, 0.5f}),
         {0, 0.6f, -5},
         {0, 0, 1},
         100,
         false,
         0,
         {}},
        {"box behind the ray", MakeBox({}, {0.5f, 0.5f, 0.5f}), {0, 0, 5}, {0, 0, 1}, 100, false, 0, {}},
        {"box beyond max distance",
         MakeBox({}, {0.5f, 0.5f, 0.5f}),
         {0, 0, -5},
         {0, 0, 1},
         4.4f,
         false,
         0,
         {}},
        {"sphere off centre",
         MakeSphere({}, 1),
         {0, 0.5f, -5},
         {0, 0, 1},
         100,
         true,
         5.0f - std::sqrt(0.75f),
         {0, 0.5f, -std::sqrt(0.75f)}},
        {"sphere missed", MakeSphere({}, 1), {0, 1.01f, -5}, {0, 0, 1}, 100, false, 0, {}},
        {"capsule side", MakeCapsule({}, 0.5f, 1), {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
        {"capsule top cap", MakeCapsule({}, 0.5f, 1), {0, 5, 0}, {0, -1, 0}, 100, true, 3.5f, {0, 1, 0}},
        {"capsule cap beside its end",
         MakeCapsule({}, 0.5f, 1),
         {-5, 1.2f, 0},
         {1, 0, 0},
         100,
         true,
         5.0f - capX,
         Vector3(-capX, 0.2f, 0) / 0.5f},
        {"capsule above its cap", MakeCapsule({}, 0.5f, 1), {-5, 1.51f, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"lying capsule",
         MakeCapsule({}, 0.5f, 1, Quaternion::AngleAxis(90, Vector3::Forward())),
         {0.7f, 5, 0},
         {0, -1, 0},
         100,
         true,
         4.5f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeRayHit hit;
        ASSERT_EQ(RaycastShape(c.shape, c.origin, c.direction, c.maxDistance, hit), c.hits);
        // Rows that miss carry a zero distance and an empty normal as fillers, which are not
        // compared.
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_TRUE(ApproxEqual(hit.normal, c.normal, 1e-4f))
            << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
    }
}

// Containment and distance are checked together because neither gives the other: a point on a face
// is at distance 0 and still counts as outside, while a point inside also has distance 0, not a
// negative depth.
TEST(ShapeGeometry, ContainmentAndDistanceAreMeasuredToTheSurface) {
    struct Case {
        const char* name;
        ShapeGeometry shape;
        Vector3 point;
        bool inside;
        float distance;
    };
    // The corner row is off by 1 in x and in y and level with the face in z, hence sqrt(2). The
    // turned box has its half extent of 2 along z, so z = 1.5 is inside, though it would be
    // outside unturned. Beyond the capsule's end the distance is 3 - 1 - 0.5 = 1.5, and y = 1.4 is
    // inside the cap, whose top is at 1.5.
    const Case cases[] = {
        {"box centre", MakeBox({}, {1, 1, 1}), {0.2f, 0.9f, -0.9f}, true, 0},
        {"box on its face counts as outside", MakeBox({}, {1, 1, 1}), {1, 0, 0}, false, 0},
        {"box face distance", MakeBox({}, {1, 1, 1}), {3, 0, 0}, false, 2},
        {"box corner distance", MakeBox({}, {1, 1, 1}), {2, 2, 1}, false, std::sqrt(2.0f)},
        {"turned box",
         MakeBox({}, {2, 0.5f, 0.5f}, Quaternion::AngleAxis(90, Vector3::Up())),
         {0, 0, 1.5f},
         true,
         0},
        {"sphere", MakeSphere({1, 1, 1}, 0.5f), {1, 1, 3}, false, 1.5f},
        {"capsule side", MakeCapsule({}, 0.5f, 1), {2, 0.7f, 0}, false, 1.5f},
        {"capsule beyond its end", MakeCapsule({}, 0.5f, 1), {0, 3, 0}, false, 1.5f},
        {"inside a capsule cap", MakeCapsule({}, 0.5f, 1), {0, 1.4f, 0}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeContains(c.shape, c.point), c.inside);
        // Checked for inside points too, where the expected distance is 0.
        EXPECT_NEAR(DistanceToShape(c.shape, c.point), c.distance, 1e-5f);
    }
}

}  // namespace
}  // namespace ks
