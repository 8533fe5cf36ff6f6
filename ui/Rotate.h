#pragma once
// Rotate: spins its object continuously about its own axes, for decorations of the screens and levels.
// Every frame it turns by x, y and z times dt times -55 degrees about the local right, up and forward
// axes, one after the other; a factor of 1 is 55 degrees per second of game time in the negative sense.
// With game time stopped (time scale 0) it stands still.

#include "engine/scene/Component.h"

namespace ks {

class Rotate final : public Component {
public:
    // Spin factors about the local right, up and forward axes.
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    // Turns by this frame's share of the spin.
    void Update() override;
};

}  // namespace ks
