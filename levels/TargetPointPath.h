#pragma once
// TargetPointPath: a plain point path; the drive path of the car sequence. It adds nothing to
// PathController and exists so that the car's path is its own kind in the authored data.

#include "levels/PathController.h"

namespace ks {

class TargetPointPath : public PathController {};

}  // namespace ks
