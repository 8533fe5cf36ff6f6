#pragma once
// UiPass: draws the draw list's UI commands with Dear ImGui's draw lists and font atlas (DejaVuSans), and
// renders ImGui's triangles itself (one program, the atlas texture), so no ImGui backend loads GL on its own.
// Design notes:
// - The font is baked once at kBakedPixels and scaled per label; labels align inside their corners'
//   bounding box line by line.
// - ImGui's context is process state: one UiPass lives at a time.

#include <string>

#include "engine/platform/gl/Gl.h"
#include "engine/render/DrawList.h"

struct ImFont;

namespace ks::gl {

class UiPass {
public:
    // Where the UI font is looked for.
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakedPixels = 64.f;

    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Creates the ImGui context, bakes the font and builds the program; a missing font falls back to
    // ImGui's own (the reason goes to `warning`).
    bool Init(std::string& error, std::string& warning);
    // Draws the UI of the list into the bound framebuffer of list.width x list.height pixels.
    void Draw(const DrawList& list);

private:
    void AddCommands(const DrawList& list);
    void Render(int width, int height);

    bool context_ = false;
    ImFont* font_ = nullptr;
    GLuint program_ = 0;
    GLuint fontTexture_ = 0;
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLint projection_ = -1;
};

}  // namespace ks::gl
