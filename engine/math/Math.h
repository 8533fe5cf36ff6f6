#pragma once

// The whole math layer in one include: scalars, vectors, rotations, colours and matrices.
// Conventions: left-handed, y up, z forward, x right, metres, degrees in the API.

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
