/*
 * Turns the scene into pictures at the end of each frame: the scene becomes a draw list, the
 * renderer draws it, due screenshots are saved, then the window shows it. Requests wait in one
 * list sorted by time, so those due are a prefix that is handled and erased together. Without a
 * window, a frame with nothing due returns before any drawing.
 */
#include "engine/platform/DrawSystem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"

namespace ks {
namespace {
// Covers rounding in the game time: at 0.99999995 a request for 1.0 is already due.
constexpr double kDue = 1e-7;  // a screenshot at 1.0 s is the frame whose game time reaches 1.0
}

DrawSystem::DrawSystem(GlRenderer& renderer, Window* window, std::vector<ScreenshotRequest> screenshots)
    : renderer_(renderer), window_(window), pending_(std::move(screenshots)) {
    // Stable, so requests for the same time keep the order they were given in.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
}

void DrawSystem::OnEndOfFrame(Scene& scene) {
    const double now = Engine::Current().GameTime();
    // With requests at 0.5, 1.0 and 2.0 and a game time of 1.0, due becomes 2.
    size_t due = 0;
    while (due < pending_.size() && pending_[due].at <= now + kDue) ++due;
    if (!window_ && due == 0) return;

    builder_.Build(scene, list_);
    std::string error;
    const bool drawn = renderer_.Draw(list_, error);
    if (!drawn && !drawFailed_) Log::Error("the frame cannot be drawn: " + error);  // once, not every frame
    drawFailed_ = !drawn;
    if (drawn) {
        Capture(due);
    } else if (due > 0) {
        for (size_t i = 0; i < due; ++i)
            Log::Error(pending_[i].file + ": not written, the frame was not drawn");
        // Dropped as failed, so a later frame does not try them again.
        failed_ += static_cast<int>(due);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
    }
    if (window_ && drawn) {
        int width = 0, height = 0;
        window_->DrawableSize(width, height);
        renderer_.Present(width, height);
        window_->Swap();
    }
}

void DrawSystem::Capture(size_t due) {
    if (due == 0) return;
    int width = 0, height = 0;
    renderer_.ReadPixels(pixels_, width, height);
    for (size_t i = 0; i < due; ++i) {
        std::string error;
        if (Screenshot::WritePng(pending_[i].file, width, height, pixels_, error)) {
            ++written_;
        } else {
            ++failed_;
            Log::Error(error);
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

}  // namespace ks
