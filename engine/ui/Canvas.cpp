/*
 * Converts between screen and reference pixels; nothing is cached, so the results follow the
 * current screen size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks {

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1.f;
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes.
    if (!(referenceResolution.x > 0.f) || !(referenceResolution.y > 0.f)) return 1.f;
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; blended at 0.5, the scale is
    // 2^0.5, about 1.41.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Vector2 Canvas::Size() const {
    if (!IsScreenSpace()) return referenceResolution;
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

Canvas* Canvas::RootCanvasOf(const Transform& t) {
    Canvas* found = nullptr;
    // Climbs to the top without stopping, so an outer canvas replaces an inner one.
    for (const Transform* at = &t; at; at = at->Parent())
        if (Canvas* c = at->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Attached() {
    ComponentList<Canvas>::Join(*this);
}

}  // namespace ks
