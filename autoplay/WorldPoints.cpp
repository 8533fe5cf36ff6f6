/*
 * Computes world-space points through a cache of world matrices keyed by transform address, which
 * holds until Clear.
 */
#include "autoplay/WorldPoints.h"

#include "engine/scene/Transform.h"

namespace ks::autoplay {

void WorldPoints::Clear(size_t count) {
    known_.clear();
    known_.reserve(count);
}

Vector3 WorldPoints::Point(const Transform& transform, const Vector3& local) {
    return Matrix(transform).MultiplyPoint3x4(local);
}

// Recurses up to the root or the first cached ancestor. Returns by value because adding entries
// can move the storage of known_.
Matrix4x4 WorldPoints::Matrix(const Transform& transform) {
    for (const Known& k : known_)
        if (k.transform == &transform) return k.matrix;
    const Matrix4x4 local =
        Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    const Transform* parent = transform.Parent();
    const Matrix4x4 world = parent ? Matrix(*parent) * local : local;
    known_.push_back({&transform, world});
    return world;
}

}  // namespace ks::autoplay
