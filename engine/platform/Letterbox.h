#pragma once
// Letterbox: where the game's screen sits in a window of another size. The screen keeps its aspect: it is
// scaled to fit and centred, with bars on the two sides that are left over.
// Window coordinates are pixels from the top-left corner (y down), screen coordinates from the bottom-left
// (y up), as engine/camera/Screen.h has them.

#include <algorithm>
#include <optional>

#include "engine/math/Vector2.h"

namespace ks {

struct Letterbox {
    float left = 0.f;  // where the screen starts in the window
    float top = 0.f;
    float scale = 1.f;  // window pixels per screen pixel
    int screenWidth = 1;
    int screenHeight = 1;

    // The fit of a screen into a window (sizes below 1 count as 1).
    static Letterbox Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
        Letterbox box;
        box.screenWidth = std::max(screenWidth, 1);
        box.screenHeight = std::max(screenHeight, 1);
        const float w = static_cast<float>(std::max(windowWidth, 1));
        const float h = static_cast<float>(std::max(windowHeight, 1));
        box.scale =
            std::min(w / static_cast<float>(box.screenWidth), h / static_cast<float>(box.screenHeight));
        box.left = 0.5f * (w - box.scale * static_cast<float>(box.screenWidth));
        box.top = 0.5f * (h - box.scale * static_cast<float>(box.screenHeight));
        return box;
    }
    // The screen point under a window point, which may lie on a bar (outside the screen).
    Vector2 ToScreen(float windowX, float windowY) const {
        return {(windowX - left) / scale, static_cast<float>(screenHeight) - (windowY - top) / scale};
    }
    // The same, or nothing when the window point lies on a bar.
    std::optional<Vector2> ToScreenInside(float windowX, float windowY) const {
        const Vector2 p = ToScreen(windowX, windowY);
        if (p.x < 0.f || p.y < 0.f || p.x > static_cast<float>(screenWidth) ||
            p.y > static_cast<float>(screenHeight))
            return std::nullopt;
        return p;
    }
    // The same, moved onto the screen's nearest edge when it lies on a bar.
    Vector2 ToScreenClamped(float windowX, float windowY) const {
        const Vector2 p = ToScreen(windowX, windowY);
        return {std::clamp(p.x, 0.f, static_cast<float>(screenWidth)),
                std::clamp(p.y, 0.f, static_cast<float>(screenHeight))};
    }
};

}  // namespace ks
