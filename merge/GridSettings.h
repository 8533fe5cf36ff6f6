#pragma once
// GridSettings: the authored size of the merge grid, columns by rows ("managers/GridSettings"). The
// cells themselves are authored slots; this asset records the layout they were built to.

#include "engine/math/Vector2.h"

namespace ks {

struct GridSettings {
    Vector2Int gridSize;
};

}  // namespace ks
