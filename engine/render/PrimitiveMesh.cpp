/*
 * Generates the unit box, sphere, cylinder and plane as indexed triangles with a normal per
 * vertex. Each builder adds vertices through Add, which returns their indices, and passes those to
 * Triangle or Quad. Triangle settles the winding from the normals, so builders need not care about
 * corner direction. Vertices are shared only where the surface normal is the same.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ks {
namespace {

// Indices are 16 bits wide, so a mesh must stay within 65536 vertices. These values give the
// sphere 21 * 13 = 273.
constexpr int kSphereSlices = 20;
constexpr int kSphereStacks = 12;
constexpr int kCylinderSlices = 20;

uint16_t Add(MeshData& mesh, const Vector3& position, const Vector3& normal) {
    mesh.vertices.push_back({position, normal});
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
}

// Adds the triangle so that it winds counter-clockwise seen from the side its normal points to: in a
// left-handed frame that is when Cross(b - a, c - a) points away from the viewer, against the normal.
void Triangle(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c) {
    const Vector3& pa = mesh.vertices[a].position;
    const Vector3 cross = Vector3::Cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // The sum of the three normals stands for the outward side. If the cross product points the
    // same way, swapping two corners reverses the winding.
    const Vector3 outward = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (Vector3::Dot(cross, outward) > 0.f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must follow the outline, in either direction, because the quad is split along a to
// c.
void Quad(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}

MeshData Box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            Vector3 normal;
            normal[axis] = sign;
            // The two axes that span the face; for axis 1 they are 2 and 0. Each face has four
            // vertices of its own, 24 in all, since a shared corner would need three normals.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint16_t corner[4];
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                Vector3 p;
                p[axis] = 0.5f * sign;
                p[u] = us[i];
                p[v] = vs[i];
                corner[i] = Add(mesh, p, normal);
            }
            Quad(mesh, corner[0], corner[1], corner[2], corner[3]);
        }
    }
    return mesh;
}

MeshData Sphere() {
    MeshData mesh;
    // Stack 0 is the pole at +y. Both loops include their last value: the final slice repeats the
    // first one's positions, so the index a + 1 never has to wrap.
    for (int stack = 0; stack <= kSphereStacks; ++stack) {
        const float polar = Mathf::PI * static_cast<float>(stack) / kSphereStacks;
        for (int slice = 0; slice <= kSphereSlices; ++slice) {
            const float azimuth = 2.f * Mathf::PI * static_cast<float>(slice) / kSphereSlices;
            const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                            std::sin(polar) * std::sin(azimuth));
            Add(mesh, n * 0.5f, n);
        }
    }
    const int row = kSphereSlices + 1;
    for (int stack = 0; stack < kSphereStacks; ++stack) {
        for (int slice = 0; slice < kSphereSlices; ++slice) {
            // With 21 vertices per row, stack 1 and slice 2 give a = 23, b = 24, c = 45 and d =
            // 44.
            const auto a = static_cast<uint16_t>(stack * row + slice);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + row + 1);
            const auto d = static_cast<uint16_t>(a + row);
            // At the first stack a and b are both the pole, and at the last one c and d are, so
            // that half of the quad would have no area.
            if (stack != 0) Triangle(mesh, a, b, c);
            if (stack != kSphereStacks - 1) Triangle(mesh, a, c, d);
        }
    }
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    // The caps have their own rim vertices with vertical normals; the side needs radial ones at
    // the same positions.
    for (float sign : {-1.f, 1.f}) {
        const Vector3 normal(0.f, sign, 0.f);
        const uint16_t centre = Add(mesh, Vector3(0.f, 0.5f * sign, 0.f), normal);
        const auto first = static_cast<uint16_t>(mesh.vertices.size());
        for (int i = 0; i < kCylinderSlices; ++i) {
            const float a = 2.f * Mathf::PI * static_cast<float>(i) / kCylinderSlices;
            Add(mesh, Vector3(0.5f * std::cos(a), 0.5f * sign, 0.5f * std::sin(a)), normal);
        }
        for (int i = 0; i < kCylinderSlices; ++i)
            Triangle(mesh, centre, static_cast<uint16_t>(first + i),
                     static_cast<uint16_t>(first + (i + 1) % kCylinderSlices));
    }
    const auto side = static_cast<uint16_t>(mesh.vertices.size());
    for (int i = 0; i <= kCylinderSlices; ++i) {
        const float a = 2.f * Mathf::PI * static_cast<float>(i) / kCylinderSlices;
        const Vector3 n(std::cos(a), 0.f, std::sin(a));
        // Vertices go in pairs, bottom then top, so for slice i the bottom is side + 2 * i and the
        // top is one more; adding 2 reaches the next slice.
        Add(mesh, Vector3(n.x * 0.5f, -0.5f, n.z * 0.5f), n);
        Add(mesh, Vector3(n.x * 0.5f, 0.5f, n.z * 0.5f), n);
    }
    for (int i = 0; i < kCylinderSlices; ++i) {
        const auto a = static_cast<uint16_t>(side + 2 * i);
        Quad(mesh, a, static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3),
             static_cast<uint16_t>(a + 1));
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    const Vector3 up = Vector3::Up();
    // The order in which the four Add calls run is unspecified, but each returns the index of its
    // own corner, so the quad is the same.
    Quad(mesh, Add(mesh, {-0.5f, 0.f, -0.5f}, up), Add(mesh, {0.5f, 0.f, -0.5f}, up),
         Add(mesh, {0.5f, 0.f, 0.5f}, up), Add(mesh, {-0.5f, 0.f, 0.5f}, up));
    return mesh;
}

}  // namespace

MeshData BuildPrimitiveMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Sphere:
            return Sphere();
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Plane:
            return Plane();
    }
    // Reached only by a value outside the enum, which yields an empty mesh.
    return {};
}

}  // namespace ks
