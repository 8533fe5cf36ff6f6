#pragma once
// MergeSlot: a cell of the merge grid. It is a plain Slot; the type tells grid cells apart in the files.

#include "merge/Slot.h"

namespace ks {

class MergeSlot final : public Slot {};

}  // namespace ks
