#pragma once
// DrawSystem: step 8 of the frame where there is a window: the scene becomes a draw list, the renderer
// draws it, due screenshots are written, and the frame is shown.
// Design notes:
// - In a window every frame is drawn and shown. Headless (a hidden window under the offscreen driver),
//   only the frames that a screenshot asks for are drawn, so the deterministic run costs nothing more.
// - A screenshot at S seconds is the first frame whose game time reaches S; several due in one frame
//   share it. A file that cannot be written is logged as an error naming it and counted as failed.
// - Neither the window nor the renderer is owned; both outlive the system.

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/runtime/Engine.h"

namespace ks {

class GlRenderer;
class Window;

struct ScreenshotRequest {
    std::string file;
    double at = 0.0;  // game seconds
};

class DrawSystem final : public EngineSystem {
public:
    // window: where frames are shown, or nullptr to draw only the screenshots' frames.
    DrawSystem(GlRenderer& renderer, Window* window, std::vector<ScreenshotRequest> screenshots);

    void OnEndOfFrame(Scene& scene) override;

    // Screenshots whose time has not come yet.
    const std::vector<ScreenshotRequest>& Pending() const { return pending_; }
    // Screenshots written, and those that failed (drawing or writing).
    int Written() const { return written_; }
    int Failed() const { return failed_; }

private:
    void Capture(size_t due);

    GlRenderer& renderer_;
    Window* window_;
    std::vector<ScreenshotRequest> pending_;  // by time
    DrawListBuilder builder_;
    DrawList list_;
    std::vector<uint8_t> pixels_;
    bool drawFailed_ = false;
    int written_ = 0;
    int failed_ = 0;
};

}  // namespace ks
