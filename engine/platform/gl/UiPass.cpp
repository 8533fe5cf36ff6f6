/*
 * Turns the UI commands of a DrawList into ImGui triangles and draws those with its own GL
 * program. Init bakes the font atlas into a texture and has to succeed before Draw. For a list
 * with commands, Draw opens an ImGui frame, AddCommands fills the background draw list in command
 * order, and Render uploads the finished vertices and indices and issues the draws. Coordinates
 * change on the way: y-up screen pixels become y-down pixels in AddCommands, then clip space in
 * Render.
 */
#include "engine/platform/gl/UiPass.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <filesystem>

namespace ks::gl {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 texCoord;
out vec4 vertexColor;
void main() {
    texCoord = uv;
    vertexColor = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// ImGui points the texture coordinates of filled shapes at a white atlas texel, so this one
// product serves both text and plain fills.
constexpr const char* kFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 vertexColor;
uniform sampler2D atlas;
out vec4 fragColor;
void main() {
    fragColor = vertexColor * texture(atlas, texCoord);
}
)";

ImU32 ToImColor(const Color& c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps
    // out-of-range channels from spilling into their neighbours when packed.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

UiPass::~UiPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteProgram(program_);
    if (context_) ImGui::DestroyContext();
}

bool UiPass::Init(std::string& error, std::string& warning) {
    ImGui::CreateContext();
    context_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // Render draws with a base vertex
    // Fans and quads touch along shared edges; feathered edges would show the seams.
    ImGui::GetStyle().AntiAliasedFill = false;
    std::error_code ec;
    if (std::filesystem::exists(kFontPath, ec)) {
        font_ = io.Fonts->AddFontFromFileTTF(kFontPath, kBakedPixels);
    } else {
        warning = std::string(kFontPath) + " is missing (fonts-dejavu-core); labels use ImGui's own font";
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This call builds the atlas, so the font has to be added before it. The pixels stay owned by
    // ImGui.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The texture has no mipmaps, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture name travels through ImGui's draw commands as an ImTextureID; Render casts it
    // back.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));

    program_ = BuildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    projection_ = glGetUniformLocation(program_, "projection");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

void UiPass::Draw(const DrawList& list) {
    if (list.ui.empty()) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(list.width), static_cast<float>(list.height));
    io.DeltaTime = 1.f / 60.f;  // ImGui wants a step; nothing here animates by it
    // NewFrame reads the display size and step, so they are set first; the commands have to be
    // added before ImGui::Render closes the frame.
    ImGui::NewFrame();
    AddCommands(list);
    ImGui::Render();
    Render(list.width, list.height);
}

void UiPass::AddCommands(const DrawList& list) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float height = static_cast<float>(list.height);
    // ImGui counts y downwards from the top.
    auto at = [height](const Vector2& p) { return ImVec2(p.x, height - p.y); };
    for (const UiCommand& c : list.ui) {
        const ImU32 color = ToImColor(c.color);
        switch (c.kind) {
            case UiCommandKind::Quad:
                draw->AddQuadFilled(at(c.corners[0]), at(c.corners[1]), at(c.corners[2]), at(c.corners[3]),
                                    color);
                break;
            case UiCommandKind::Fan: {
                const Vector2* p = list.fanPoints.data() + c.first;
                // A count of 5 gives (0, 1, 2), (0, 2, 3) and (0, 3, 4); below 3 nothing is drawn.
                // Testing i + 1 rather than count - 1 avoids unsigned wraparound at 0.
                for (uint32_t i = 1; i + 1 < c.count; ++i)
                    draw->AddTriangleFilled(at(p[0]), at(p[i]), at(p[i + 1]), color);
                break;
            }
            case UiCommandKind::Label: {
                float xMin = FLT_MAX, xMax = -FLT_MAX, yMin = FLT_MAX, yMax = -FLT_MAX;
                for (const Vector2& corner : c.corners) {
                    const ImVec2 q = at(corner);
                    xMin = std::min(xMin, q.x);
                    xMax = std::max(xMax, q.x);
                    yMin = std::min(yMin, q.y);
                    yMax = std::max(yMax, q.y);
                }
                const std::string_view text = list.TextOf(c);
                const int align = static_cast<int>(c.alignment);
                // The remainder picks the column and the quotient the row: 0 is top left, 4 gives
                // 0.5 and 0.5 for the centre, 8 is bottom right. The enumerators have to keep that
                // order.
                const float across = (align % 3) * 0.5f, down = (align / 3) * 0.5f;
                const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
                // The free height is shared out by down: a box from 100 to 200 with two lines of
                // 20 pixels leaves 60, so 0.5 starts the text at 130. Text taller than the box
                // starts above it unless down is 0.
                float y = yMin + (yMax - yMin - c.fontPixels * static_cast<float>(lines)) * down;
                // The <= lets an empty last line through: a letter followed by a newline has size
                // 2, so start 2 handles the empty line and start 3 ends the loop.
                for (size_t start = 0; start <= text.size();) {
                    size_t end = text.find('\n', start);
                    if (end == std::string_view::npos) end = text.size();
                    const char* b = text.data() + start;
                    const char* e = text.data() + end;
                    const float width = font_->CalcTextSizeA(c.fontPixels, FLT_MAX, 0.f, b, e).x;
                    draw->AddText(font_, c.fontPixels, ImVec2(xMin + (xMax - xMin - width) * across, y),
                                  color, b, e);
                    y += c.fontPixels;
                    start = end + 1;
                }
                break;
            }
        }
    }
}

void UiPass::Render(int width, int height) {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0) return;
    // The matrix below is laid out column by column: x from 0 to w maps to -1 to 1, and y from 0
    // to h maps to 1 to -1.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Pixels (y down) to clip space.
    const float projection[16] = {2.f / w, 0, 0, 0, 0, -2.f / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cmdList = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmdList->VtxBuffer.Size) * sizeof(ImDrawVert),
                     cmdList->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(cmdList->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     cmdList->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : cmdList->CmdBuffer) {
            if (cmd.UserCallback) continue;
            const ImVec4& clip = cmd.ClipRect;
            // An empty rectangle shows nothing, and glScissor rejects negative sizes.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // GL measures the scissor box from the bottom: with h = 720, a clip from y 100 to 300
            // becomes origin 420 and height 200.
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(h - clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // Indices count from the command's VtxOffset, so 16-bit indices can still reach past
            // 65536 vertices in one list.
            glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // Left on, scissoring would clip the blit in FrameTarget::Resolve, which does not turn it off
    // itself.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace ks::gl
