#pragma once
// PrimitiveMesh: the unit meshes a renderer instances for every ShapeRenderer, built in code (no mesh files).
// Design notes:
// - Each mesh spans [-0.5, 0.5] on the axes it uses, so an instance matrix of
//   object * Translate(center) * Scale(size) places it as the ShapeRenderer describes. The plane lies in
//   y = 0, facing +y; the cylinder runs along y with radius 0.5.
// - A capsule is no mesh of its own: its hemispheres would stretch under a non-uniform scale, so the draw
//   list builds it from a cylinder and two spheres.
// - Triangles wind counter-clockwise on the screen when seen from outside (in this left-handed frame that
//   is when Cross(b - a, c - a) points inwards), and every vertex carries the normal of its surface, so
//   back faces can be culled.

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace ks {

enum class MeshKind : uint8_t { Box = 0, Sphere = 1, Cylinder = 2, Plane = 3 };
constexpr int kMeshKindCount = 4;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
};

// The unit mesh of a kind.
MeshData BuildPrimitiveMesh(MeshKind kind);

}  // namespace ks
