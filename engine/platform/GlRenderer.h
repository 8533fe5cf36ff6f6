#pragma once
// GlRenderer: draws a DrawList with OpenGL 3.3 core: every view's shapes, then the UI, into a frame of
// the game's screen size; the frame can be read back (screenshots) and shown in the window.
// It needs the window's GL context current while it lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace ks {

namespace gl {
class FrameTarget;
class ShapePass;
class UiPass;
}  // namespace gl

class GlRenderer {
public:
    // Builds the programs, meshes and font; nullptr and a reason on failure. A missing font is only a
    // warning (ImGui's own font stands in).
    static std::unique_ptr<GlRenderer> Create(std::string& error, std::string& warning);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the list into the frame (list.width x list.height); false and a reason on failure.
    bool Draw(const DrawList& list, std::string& error);
    // The last frame, RGBA rows from the top, and its size.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Waits until the GPU has finished everything asked of it (for timing).
    void Finish() const;
    // Shows the last frame in the window's framebuffer of this size (letterboxed).
    void Present(int drawableWidth, int drawableHeight) const;

private:
    GlRenderer();

    std::unique_ptr<gl::FrameTarget> target_;
    std::unique_ptr<gl::ShapePass> shapes_;
    std::unique_ptr<gl::UiPass> ui_;
};

}  // namespace ks
