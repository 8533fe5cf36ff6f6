#pragma once
// SlerpSpan: Quaternion::Slerp between two fixed rotations, with all that does not depend on t worked out
// once (both ends normalised, the short way taken, the angle between them and its sine). A bone track's
// key pairs are sampled every frame; each sample then costs two sines instead of a whole slerp.
// At(t) gives the same bits as Quaternion::Slerp(from, to, t): the same operations in the same order
// (Quaternion.cpp's slerp is the reference, and a test holds the two together).

#include "engine/math/Quaternion.h"

namespace ks {

struct SlerpSpan {
    Quaternion from;  // normalised
    Quaternion to;    // normalised, on from's side
    float theta = 0.f;
    float sinTheta = 0.f;

    static SlerpSpan Between(const Quaternion& from, const Quaternion& to);
    Quaternion At(float t) const;
};

}  // namespace ks
