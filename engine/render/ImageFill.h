#pragma once
// ImageFill: the part of a filled Image that shows, in the unit square of the image ((0, 0) bottom-left,
// (1, 1) top-right), so that a renderer maps it onto wherever the image lands on the screen.
// Design notes:
// - Horizontal and vertical fills are one smaller rectangle; a radial fill is a fan of triangles around
//   the centre, starting at fillOrigin (0 bottom, 1 right, 2 top, 3 left) and sweeping clockwise as the
//   screen shows it, with a point at every corner it passes so that each triangle lies along one side.
// - Amounts are clamped to [0, 1]; an unknown origin counts as 0.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace ks::ImageFill {

// The shown rectangle of a horizontal or vertical fill (empty when nothing shows).
Rect Linear(FillMethod method, int origin, float amount);
// The fan of a radial fill: out[0] is the centre, then the rim points in sweep order (out is cleared;
// empty when nothing shows).
void Radial(int origin, float amount, std::vector<Vector2>& out);

}  // namespace ks::ImageFill
