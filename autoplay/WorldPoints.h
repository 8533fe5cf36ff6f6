#pragma once
// WorldPoints: points of a few transforms of one hierarchy (an enemy's chest, head and hips) in world
// space, with each transform's world matrix worked out once and shared by the points below it.
// Design notes:
// - The numbers are those of Transform::TransformPoint to the bit: a matrix is its parent's times its own
//   local one, multiplied in the same order; TransformPoint only works out every matrix up to the root
//   again on each call, so three parts of one skeleton cost three walks of it.
// - The matrices hold while no transform moves: Clear before the next look (a frame later every bone has
//   moved). The storage is kept, so a look allocates nothing once it has grown.

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ks {
class Transform;
}

namespace ks::autoplay {

class WorldPoints {
public:
    // Forgets the matrices; keeps room for `count` of them.
    void Clear(size_t count = 0);
    // `local` in the space of `transform`, in world space.
    Vector3 Point(const Transform& transform, const Vector3& local);

private:
    struct Known {
        const Transform* transform;
        Matrix4x4 matrix;
    };

    Matrix4x4 Matrix(const Transform& transform);

    std::vector<Known> known_;  // few: one skeleton's chains, searched in order
};

}  // namespace ks::autoplay
