#pragma once
// FrameTarget: the offscreen framebuffer a frame is drawn into, at the game's screen size, whatever the
// window's size. It is multisampled where the driver allows (small fast shapes such as bullets keep
// their coverage), resolved into a plain colour buffer that screenshots read and the window shows
// letterboxed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/gl/Gl.h"

namespace ks::gl {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers when the size changed; false and a reason when the driver refuses.
    bool Ensure(int width, int height, std::string& error);
    // Binds the buffer to draw into.
    void BindForDrawing() const;
    // Resolves the multisampled buffer into the colour buffer.
    void Resolve() const;
    // The resolved frame, RGBA rows from the top.
    void ReadPixels(std::vector<uint8_t>& rgba) const;
    // Copies the resolved frame into the window's framebuffer, scaled to fit and centred on black.
    void Present(int drawableWidth, int drawableHeight) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    GLint samples_ = 0;
    GLuint drawFbo_ = 0;  // multisampled (0 when drawing straight into the resolved buffer)
    GLuint drawColor_ = 0;
    GLuint depth_ = 0;
    GLuint resolvedFbo_ = 0;
    GLuint resolvedColor_ = 0;
};

}  // namespace ks::gl
