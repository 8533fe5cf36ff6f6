// The unit meshes: closed where they should be, wound so that culling keeps their outside, inside the unit
// box, and with unit normals.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/PrimitiveMesh.h"

namespace ks {
namespace {

// Checks the meshes of BuildPrimitiveMesh against the exact solids they stand for. Both tests walk
// the same case table: the first goes over the triangles for winding, degenerate faces and
// enclosed volume, the second over the vertices for extents and normal length. A new mesh kind is
// covered by both once it has a row with its volume and a tolerance for its tessellation.
struct Case {
    const char* name;
    MeshKind kind;
    float volume;     // of the exact shape; a tessellation holds slightly less
    float tolerance;  // of the tessellated volume
};

// The volumes are for shapes of extent 1, so the radius is 0.5: the sphere has 4/3 * pi * 0.125,
// about 0.524, and the cylinder pi * 0.25 * 1, about 0.785.
const Case kCases[] = {
    {"box", MeshKind::Box, 1.f, 1e-5f},
    {"sphere", MeshKind::Sphere, 4.f / 3.f * 3.14159265f * 0.125f, 0.03f},
    {"cylinder", MeshKind::Cylinder, 3.14159265f * 0.25f, 0.02f},
    {"plane", MeshKind::Plane, 0.f, 1e-6f},
};

TEST(PrimitiveMeshTest, EveryTriangleFacesOutwardsAndTheMeshIsClosed) {
    for (const Case& c : kCases) {
        const MeshData mesh = BuildPrimitiveMesh(c.kind);
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        // Enclosed volume by the divergence theorem; inward-pointing crosses make it negative.
        double volume = 0.0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size()) << c.name;
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            const Vector3 cross = Vector3::Cross(b.position - a.position, d.position - a.position);
            EXPECT_GT(cross.Magnitude(), 0.f) << c.name << ": degenerate triangle " << i / 3;
            // The summed vertex normals stand in for the face's outward direction, which also
            // works on curved sides where the three differ. The cross product has to point against
            // them.
            EXPECT_LT(Vector3::Dot(cross, a.normal + b.normal + d.normal), 0.f)
                << c.name << ": triangle " << i / 3 << " winds the wrong way for back-face culling";
            // One sixth of this triple product is the signed volume of the tetrahedron from the
            // origin to the triangle. The plane passes through the origin, so its terms are all
            // zero.
            volume += Vector3::Dot(a.position, Vector3::Cross(b.position, d.position)) / 6.0;
        }
        EXPECT_NEAR(-volume, c.volume, c.tolerance) << c.name;
    }
}

TEST(PrimitiveMeshTest, VerticesFitTheUnitBoxWithUnitNormals) {
    for (const Case& c : kCases) {
        const MeshData mesh = BuildPrimitiveMesh(c.kind);
        // The start values lie beyond the opposite faces at 0.5 and -0.5, so the first vertex
        // inside the box replaces them.
        Vector3 low(1, 1, 1), high(-1, -1, -1);
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(v.normal.Magnitude(), 1.f, 1e-5f) << c.name;
            low = Vector3::Min(low, v.position);
            high = Vector3::Max(high, v.position);
        }
        EXPECT_NEAR(low.x, -0.5f, 1e-5f) << c.name;
        EXPECT_NEAR(high.x, 0.5f, 1e-5f) << c.name;
        EXPECT_NEAR(low.z, -0.5f, 1e-5f) << c.name;
        EXPECT_NEAR(high.z, 0.5f, 1e-5f) << c.name;
        // The plane lies flat at y = 0, so its height range collapses to a single value.
        const float halfHeight = c.kind == MeshKind::Plane ? 0.f : 0.5f;
        EXPECT_NEAR(low.y, -halfHeight, 1e-5f) << c.name;
        EXPECT_NEAR(high.y, halfHeight, 1e-5f) << c.name;
    }
}

}  // namespace
}  // namespace ks
