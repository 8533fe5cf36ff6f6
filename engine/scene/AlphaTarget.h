#pragma once
// AlphaTarget: a component drawn with an opacity that tweens can fade (the UI's images and texts).
// It sits here, below both, so the tween module fades widgets without depending on the UI module.

#include "engine/scene/Component.h"

namespace ks {

class AlphaTarget : public Component {
public:
    // The opacity, 0 (invisible) to 1.
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace ks
