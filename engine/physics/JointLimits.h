#pragma once
// Limit and spring settings of joints, as authored on a CharacterJoint.

namespace ks {

// One limit of a joint axis.
struct SoftJointLimit {
    float limit = 0.0f;            // degrees
    float bounciness = 0.0f;       // 0: the body stops at the limit, 1: it bounces back fully
    float contactDistance = 0.0f;  // kept for authored data; the solver uses no contact distance
};

// Softens a limit: 0 spring means a hard limit.
struct SoftJointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;
};

}  // namespace ks
