/*
 * Draws a whole frame into an offscreen target, from which it is then read back or presented.
 * Create must succeed first, since it initialises the passes that Draw uses. Draw sizes the
 * target, clears it, runs the shape pass per view and the UI pass once, then resolves.
 */
#include "engine/platform/GlRenderer.h"

#include "engine/platform/gl/FrameTarget.h"
#include "engine/platform/gl/ShapePass.h"
#include "engine/platform/gl/UiPass.h"

namespace ks {

GlRenderer::GlRenderer()
    : target_(std::make_unique<gl::FrameTarget>()),
      shapes_(std::make_unique<gl::ShapePass>()),
      ui_(std::make_unique<gl::UiPass>()) {}

// Defined here because unique_ptr needs the complete pass types to delete them, and the header
// only declares them.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error, std::string& warning) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->shapes_->Init(error) || !renderer->ui_->Init(error, warning)) return nullptr;
    return renderer;
}

bool GlRenderer::Draw(const DrawList& list, std::string& error) {
    if (!target_->Ensure(list.width, list.height, error)) return false;
    target_->BindForDrawing();
    // glClear obeys the scissor test and the depth mask, so state left by earlier drawing could
    // otherwise limit the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = list.background;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < list.viewCount; ++i) {
        // Each later camera draws over the earlier ones.
        if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
        shapes_->Draw(list.views[i], list.lighting, list.height);
    }
    ui_->Draw(list);
    target_->Resolve();
    // GL holds an error until it is read, so one check here covers the calls above.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(status) + " while drawing the frame";
        return false;
    }
    return true;
}

void GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    target_->ReadPixels(rgba);
    width = target_->Width();
    height = target_->Height();
}

void GlRenderer::Finish() const {
    glFinish();
}

void GlRenderer::Present(int drawableWidth, int drawableHeight) const {
    target_->Present(drawableWidth, drawableHeight);
}

}  // namespace ks
