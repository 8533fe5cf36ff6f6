#pragma once
// ShapePass: draws a view's shapes, one instanced draw call per unit mesh, lit by one directional light
// and ambient light, depth-tested and with back faces culled. Translucent shapes follow the solid ones
// with blending and without writing depth. No axis of a shape shrinks below 1.5 pixels of the frame, so
// a bullet far away is still seen to fly.

#include <array>
#include <string>

#include "engine/platform/gl/Gl.h"
#include "engine/render/DrawList.h"

namespace ks::gl {

class ShapePass {
public:
    ShapePass() = default;
    ~ShapePass();
    ShapePass(const ShapePass&) = delete;
    ShapePass& operator=(const ShapePass&) = delete;

    // Builds the program and the meshes (a GL context must be current).
    bool Init(std::string& error);
    // Draws one view into the bound framebuffer, a frame targetHeight pixels tall.
    void Draw(const CameraView& view, const Lighting& lighting, int targetHeight);

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    void DrawBatches(const ShapeBatches& batches);

    GLuint program_ = 0;
    GLuint instances_ = 0;
    GLint viewProjection_ = -1;
    GLint lightDirection_ = -1;
    GLint ambient_ = -1;
    GLint diffuse_ = -1;
    GLint pixelsPerUnit_ = -1;
    GLint minimumPixels_ = -1;
    std::array<Mesh, kMeshKindCount> meshes_{};
};

}  // namespace ks::gl
