#pragma once
// DrawList: everything one frame shows, built from the scene headless and drawn by whatever renderer the
// platform has (engine/platform draws it with OpenGL). Nothing in it points into the scene.
// Design notes:
// - Views come in drawing order (camera depth, lowest first). Each holds its camera's matrices and the
//   shapes on the layers it renders, as instances of the unit meshes of PrimitiveMesh.h, solid ones apart
//   from translucent ones (drawn after them, without writing depth). The first view clears the screen;
//   each later one clears only depth, so it draws over the views below it.
// - The UI comes after every view, in drawing order: world-space canvases first (projected through the
//   camera that renders them), then the screen-space canvases in their sorting order.
// - UI commands give quadrilaterals by their corners in screen pixels (x right, y up): a screen-space
//   rectangle is a quadrilateral that happens to be axis-aligned. Fans and label texts live in shared
//   arrays the commands index into.
// - Clear() keeps every array's storage, so a fight builds its frames without allocating.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/Text.h"

namespace ks {

// One shape: its unit mesh's placement and its colour, laid out as a renderer uploads it.
struct ShapeInstance {
    Matrix4x4 model;
    Color color;
};

struct ShapeBatches {
    std::array<std::vector<ShapeInstance>, kMeshKindCount> byMesh;

    void Clear() {
        for (auto& list : byMesh) list.clear();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& list : byMesh) n += list.size();
        return n;
    }
};

struct CameraView {
    Matrix4x4 view;        // world to camera
    Matrix4x4 projection;  // camera to clip
    ShapeBatches solid;
    ShapeBatches translucent;
};

// A directional light and an ambient term; shade = ambient + diffuse * max(0, dot(normal, -direction)).
struct Lighting {
    Vector3 direction{0.35f, -0.8f, 0.5f};  // where the light travels (normalised by the renderer)
    float ambient = 0.5f;
    float diffuse = 0.55f;
};

enum class UiCommandKind : uint8_t {
    Quad,   // corners filled with color
    Fan,    // fan points [first, first + count) filled with color: (p[first], p[i], p[i + 1])
    Label,  // text bytes [first, first + count) in the corners' bounding box
};

struct UiCommand {
    UiCommandKind kind = UiCommandKind::Quad;
    // Bottom-left, bottom-right, top-right, top-left, in screen pixels.
    std::array<Vector2, 4> corners;
    Color color;
    uint32_t first = 0;
    uint32_t count = 0;
    float fontPixels = 0.f;  // labels: the text height in screen pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

struct DrawList {
    int width = 0;  // the screen the list was built for, in pixels
    int height = 0;
    Color background{0.53f, 0.69f, 0.82f, 1.f};
    Lighting lighting;
    // Views in use are views[0, viewCount); the rest keep their storage for later frames.
    std::vector<CameraView> views;
    size_t viewCount = 0;
    std::vector<UiCommand> ui;
    std::vector<Vector2> fanPoints;
    std::string text;

    void Clear() {
        for (size_t i = 0; i < viewCount; ++i) {
            views[i].solid.Clear();
            views[i].translucent.Clear();
        }
        viewCount = 0;
        ui.clear();
        fanPoints.clear();
        text.clear();
    }
    // A fresh view at the end (storage reused).
    CameraView& AddView() {
        if (viewCount == views.size()) views.emplace_back();
        return views[viewCount++];
    }
    // The label text of a command.
    std::string_view TextOf(const UiCommand& c) const {
        return std::string_view(text).substr(c.first, c.count);
    }
};

}  // namespace ks
