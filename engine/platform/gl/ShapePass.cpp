/*
 * Uploads the unit meshes once, then draws them in instanced batches from the lists of a
 * CameraView. Init gives each mesh kind a vertex array with its own vertices and indices, plus
 * attributes that read from one shared instance buffer. Draw sets the uniforms and GL state, and
 * DrawBatches refills that buffer before each draw call, so the batches take turns with it. Init
 * has to succeed before Draw.
 */
#include "engine/platform/gl/ShapePass.h"

#include <cstddef>

namespace ks::gl {
namespace {

// The least extent of a shape on the screen, in pixels of the frame.
constexpr float kMinimumPixels = 1.5f;

// Init's attribute offsets depend on this packing: four matrix columns at bytes 0, 16, 32 and 48,
// the colour at 64, and 80 bytes to the next instance.
static_assert(sizeof(ShapeInstance) == 20 * sizeof(float), "instances upload as a matrix and a colour");
static_assert(sizeof(MeshVertex) == 6 * sizeof(float), "vertices upload as position and normal");

// With pixelsPerUnit 720 and minimumPixels 1.5, a shape at w = 48 gets least = 1.5 * 48 / 720 =
// 0.1 world units: an axis 0.05 long is doubled, one 0.3 long is kept. An axis of length 0 is
// skipped, as it has no direction to stretch along. The floor on w keeps least positive for shapes
// at or behind the camera.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 model0;
layout(location = 3) in vec4 model1;
layout(location = 4) in vec4 model2;
layout(location = 5) in vec4 model3;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
// Screen pixels per world unit at clip w = 1: projection[1][1] * half the target's height.
uniform float pixelsPerUnit;
uniform float minimumPixels;
out vec3 worldNormal;
out vec4 shapeColor;
void main() {
    mat4 model = mat4(model0, model1, model2, model3);
    // A bullet is a few centimetres wide: no axis of a shape may shrink below minimumPixels on the
    // screen, so small fast things stay visible at any distance (large shapes are left as they are).
    float w = max((viewProjection * model3).w, 1e-4);
    float least = minimumPixels * w / pixelsPerUnit;
    for (int i = 0; i < 3; ++i) {
        float extent = length(model[i].xyz);
        if (extent > 0.0 && extent < least) model[i].xyz *= least / extent;
    }
    gl_Position = viewProjection * (model * vec4(position, 1.0));
    // The inverse transpose keeps scaled shapes' shading. For a rotation times a scale (what transforms
    // give, short of a shear under a non-uniformly scaled parent) its columns are model's divided by
    // their squared lengths: no matrix inverse per vertex.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    worldNormal = c0 * (normal.x / max(dot(c0, c0), 1e-12)) + c1 * (normal.y / max(dot(c1, c1), 1e-12)) +
                  c2 * (normal.z / max(dot(c2, c2), 1e-12));
    shapeColor = color;
}
)";

// A face turned away from the light gets the ambient term alone, since max cuts the negative dot
// product to 0. Scaling and interpolation change the normal's length, hence the normalize per
// fragment.
constexpr const char* kFragment = R"(#version 330 core
in vec3 worldNormal;
in vec4 shapeColor;
uniform vec3 lightDirection;
uniform float ambient;
uniform float diffuse;
out vec4 fragColor;
void main() {
    vec3 n = normalize(worldNormal);
    float lit = ambient + diffuse * max(dot(n, -lightDirection), 0.0);
    fragColor = vec4(shapeColor.rgb * lit, shapeColor.a);
}
)";

}  // namespace

ShapePass::~ShapePass() {
    for (Mesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instances_);
    glDeleteProgram(program_);
}

bool ShapePass::Init(std::string& error) {
    program_ = BuildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_, "viewProjection");
    lightDirection_ = glGetUniformLocation(program_, "lightDirection");
    ambient_ = glGetUniformLocation(program_, "ambient");
    diffuse_ = glGetUniformLocation(program_, "diffuse");
    pixelsPerUnit_ = glGetUniformLocation(program_, "pixelsPerUnit");
    minimumPixels_ = glGetUniformLocation(program_, "minimumPixels");
    glGenBuffers(1, &instances_);
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        const MeshData data = BuildPrimitiveMesh(static_cast<MeshKind>(kind));
        Mesh& mesh = meshes_[static_cast<size_t>(kind)];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &mesh.indices);
        // The index buffer binding is recorded in the bound vertex array, so DrawBatches gets the
        // right indices by binding the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        // Per-instance attributes: the model matrix column by column, then the colour.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                                  reinterpret_cast<void*>(static_cast<size_t>(i) * 4 * sizeof(float)));
            // A divisor of 1 advances these attributes once per instance rather than per vertex.
            glVertexAttribDivisor(2 + i, 1);
        }
        glBindVertexArray(0);
    }
    return true;
}

void ShapePass::Draw(const CameraView& view, const Lighting& lighting, int targetHeight) {
    if (view.solid.Count() == 0 && view.translucent.Count() == 0) return;
    const Matrix4x4 viewProjection = view.projection * view.view;
    const Vector3 light = lighting.direction.Normalized();
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m);
    glUniform3f(lightDirection_, light.x, light.y, light.z);
    glUniform1f(ambient_, lighting.ambient);
    glUniform1f(diffuse_, lighting.diffuse);
    // Clip space spans 2 units over the target's height, hence the half: a projection(1, 1) of 2
    // and a height of 720 give 2 * 0.5 * 720 = 720 pixels per unit at w = 1.
    glUniform1f(pixelsPerUnit_, view.projection(1, 1) * 0.5f * static_cast<float>(targetHeight));
    glUniform1f(minimumPixels_, kMinimumPixels);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(view.solid);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent shapes are still tested against the solid depth but leave it unchanged, so one
    // cannot hide another drawn later.
    glDepthMask(GL_FALSE);
    DrawBatches(view.translucent);
    // glClear honours the depth mask; left off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void ShapePass::DrawBatches(const ShapeBatches& batches) {
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        const auto& list = batches.byMesh[static_cast<size_t>(kind)];
        if (list.empty()) continue;
        const Mesh& mesh = meshes_[static_cast<size_t>(kind)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // Respecifying the whole store lets the driver keep the previous batch's data for draws
        // still pending. The vertex arrays refer to the buffer by name, so their attributes stay
        // valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(ShapeInstance)),
                     list.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(list.size()));
    }
}

}  // namespace ks::gl
