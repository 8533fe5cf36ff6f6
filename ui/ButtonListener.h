#pragma once
// ButtonListener: how the screen buttons hook their click operation to the Button on their own object.

#include <functional>

#include "engine/scene/Component.h"

namespace ks {

// Adds listener (bound to owner) to the Button on owner's object; without a Button, a warning naming the
// component and the object, and nothing else.
void AddClickListener(Component& owner, const char* componentName, std::function<void()> listener);

}  // namespace ks
