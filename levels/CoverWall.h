#pragma once
// CoverWall: a path that ends at a cover position and tells what kind of cover it is.
// Design notes:
// - Used for the player's route (in running order on the LevelController) and for each enemy's covers.
// - The cover kind chooses poses, yaw limits and the camera's side; it is authored and read-only in play.

#include "core/EnumController.h"
#include "levels/PathController.h"

namespace ks {

class CoverWall : public PathController {
public:
    // The kind of cover at the end of the path.
    ks::CoverType coverType = ks::CoverType::LeftCover;

    // The kind of cover at the end of the path.
    ks::CoverType CoverType() const { return coverType; }
};

}  // namespace ks
