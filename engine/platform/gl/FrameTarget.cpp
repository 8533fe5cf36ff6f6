/*
 * Keeps a pair of framebuffers in step with a requested size and moves a frame through them.
 * Ensure has to succeed first, since the other methods use its buffers and recorded size without
 * checking. Drawing goes to the multisampled framebuffer when samples_ is nonzero, and Resolve
 * then has to run before ReadPixels or Present, which both read resolvedFbo_. Without
 * multisampling the drawing lands in resolvedFbo_ directly and Resolve does nothing.
 */
#include "engine/platform/gl/FrameTarget.h"

#include <algorithm>

#include "engine/platform/Letterbox.h"

namespace ks::gl {
namespace {

constexpr GLint kWantedSamples = 4;

bool Complete(GLuint fbo, const char* what, std::string& error) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    error = std::string("the ") + what + " framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
}

}  // namespace

FrameTarget::~FrameTarget() {
    Release();
}

// GL ignores the name 0 when deleting, so buffers that were never made need no check. Zeroing the
// names and the size makes the next Ensure build afresh.
void FrameTarget::Release() {
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteFramebuffers(1, &resolvedFbo_);
    glDeleteRenderbuffers(1, &drawColor_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &resolvedColor_);
    drawFbo_ = resolvedFbo_ = drawColor_ = depth_ = resolvedColor_ = 0;
    width_ = height_ = 0;
}

bool FrameTarget::Ensure(int width, int height, std::string& error) {
    // A failed attempt returns before the size is recorded, so it stays 0 x 0; the next call for a
    // real size gets past this test, and Release frees the leftovers before trying again.
    if (width == width_ && height == height_ && resolvedFbo_) return true;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(kWantedSamples, maxSamples);
    // A driver limit of 8 gives 4 samples and a limit of 2 gives 2; 1 becomes 0, which selects the
    // single-sampled path.
    if (samples_ < 2) samples_ = 0;

    glGenRenderbuffers(1, &resolvedColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth has to match the sample count of the colour buffer it is attached beside, or the
    // framebuffer is incomplete.
    if (samples_)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);

    glGenFramebuffers(1, &resolvedFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor_);
    if (!samples_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (!Complete(resolvedFbo_, "frame", error)) return false;
    if (samples_) {
        glGenRenderbuffers(1, &drawColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (!Complete(drawFbo_, "multisampled", error)) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
    return true;
}

void FrameTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ ? drawFbo_ : resolvedFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::Resolve() const {
    if (!samples_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Sizes rgba to four bytes per pixel, then mirrors the rows in place: with 720 rows, row 0 swaps
// with 719 and the last swap is 359 with 360. An odd height leaves the middle row where it is.
void FrameTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    rgba.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads from the bottom row up; images start at the top.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height_ - 1 - y)));
}

void FrameTarget::Present(int drawableWidth, int drawableHeight) const {
    const Letterbox box = Letterbox::Fit(drawableWidth, drawableHeight, width_, height_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // A scissor left on would clip both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    // Edges are cut to whole pixels. A 1280 x 720 frame with left 0, top 60 and scale 0.5 fills
    // (0, 60) to (640, 420); the cleared black stays visible around it.
    const auto x0 = static_cast<GLint>(box.left), y0 = static_cast<GLint>(box.top);
    const auto x1 = static_cast<GLint>(box.left + box.scale * static_cast<float>(width_));
    const auto y1 = static_cast<GLint>(box.top + box.scale * static_cast<float>(height_));
    glBlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ks::gl
