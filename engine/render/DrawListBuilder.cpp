/*
 * Flattens a scene into a DrawList. Build walks the hierarchy once, gathering cameras, placed
 * shapes and world-space canvases into member lists, then turns those lists into camera views and
 * UI commands. Shapes are placed once and copied into the view of each camera that renders their
 * layer. World and screen canvases both end in AddImage and AddLabel, which take four screen
 * corners and append to out.ui; fan points and label characters go into shared arrays addressed by
 * first and count. The cameras must be sorted before CameraFor is used, since it searches them by
 * depth order.
 */
#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/ImageFill.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace ks {
namespace {

// How much a pressed button's image is darkened.
constexpr float kPressedTint = 0.78f;
// Below this alpha a shape is drawn as translucent.
constexpr float kOpaqueAlpha = 0.999f;

using Corners = std::array<Vector2, 4>;

// A stable sort that needs no buffer (std::stable_sort allocates one): the lists are a few cameras and
// the world canvases on screen.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    // Each element moves left only while it is strictly less than its neighbour, so equal elements
    // keep their order. Depths 0, 2, 1 need one swap: 1 passes 2 and stops at 0.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

// Corner order is (xMin, yMin), (xMax, yMin), (xMax, yMax), (xMin, yMax). OnQuad and the label
// height in AddWorldGraphics index corners by this order, so it can't change here alone.
Corners RectCorners(const Rect& r) {
    return {Vector2(r.xMin, r.yMin), Vector2(r.xMax, r.yMin), Vector2(r.xMax, r.yMax),
            Vector2(r.xMin, r.yMax)};
}

// The point at (u, v) of the unit square mapped onto a quadrilateral.
Vector2 OnQuad(const Corners& c, const Vector2& uv) {
    // Bilinear: first along the two edges by u, then between them by v. With corners (0, 0), (100,
    // 0), (100, 40), (0, 40), the point (0.5, 0.25) gives (50, 0) and (50, 40), then (50, 10).
    const Vector2 bottom = Vector2::LerpUnclamped(c[0], c[1], uv.x);
    const Vector2 top = Vector2::LerpUnclamped(c[3], c[2], uv.x);
    return Vector2::LerpUnclamped(bottom, top, uv.y);
}

// The button must sit on the same object as the graphic, so an image on a child of a button keeps
// its colour. A disabled button never counts as pressed.
bool IsPressed(const Graphic& graphic) {
    const Button* button = graphic.gameObject().GetComponent<Button>();
    return button && button->Enabled() && button->IsPressed();
}

// Appends at most one command for the image; `fan` is scratch space that the caller lends and
// Radial refills.
void AddImage(const Image& image, const Corners& corners, std::vector<Vector2>& fan, DrawList& out) {
    Color color = image.color;
    // Only the colour channels are darkened; alpha stays, so a press doesn't change how
    // translucent the image is.
    if (IsPressed(image))
        color = Color(color.r * kPressedTint, color.g * kPressedTint, color.b * kPressedTint, color.a);
    if (color.a <= 0.f) return;
    UiCommand command;
    command.color = color;
    // An image that isn't filled covers all four corners, and its command keeps the default kind.
    if (image.imageType != ImageType::Filled) {
        command.corners = corners;
        out.ui.push_back(command);
        return;
    }
    if (image.fillMethod == FillMethod::Radial360) {
        ImageFill::Radial(image.fillOrigin, image.FillAmount(), fan);
        if (fan.empty()) return;
        command.kind = UiCommandKind::Fan;
        command.corners = corners;
        // The start index has to be read before the points are appended. Fan points are stored
        // already mapped to the screen, centre first, as Radial orders them.
        command.first = static_cast<uint32_t>(out.fanPoints.size());
        command.count = static_cast<uint32_t>(fan.size());
        for (const Vector2& p : fan) out.fanPoints.push_back(OnQuad(corners, p));
        out.ui.push_back(command);
        return;
    }
    const Rect shown = ImageFill::Linear(image.fillMethod, image.fillOrigin, image.FillAmount());
    if (shown.Width() <= 0.f || shown.Height() <= 0.f) return;
    // The shown part is cut out in the unit square and then mapped, so it also follows a projected
    // quad. A horizontal fill of 0.25 from origin 0, on a rectangle from x = 100 to 300, covers
    // 100 to 150.
    command.corners = {OnQuad(corners, shown.Min()), OnQuad(corners, Vector2(shown.xMax, shown.yMin)),
                       OnQuad(corners, shown.Max()), OnQuad(corners, Vector2(shown.xMin, shown.yMax))};
    out.ui.push_back(command);
}

void AddLabel(const Text& label, const Corners& corners, float fontPixels, DrawList& out) {
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (label.text.empty() || label.color.a <= 0.f || !(fontPixels > 0.f)) return;
    UiCommand command;
    command.kind = UiCommandKind::Label;
    command.corners = corners;
    command.color = label.color;
    // The label's characters are copied into the shared out.text, so the command doesn't point
    // into the component. `first` is the length before the append.
    command.first = static_cast<uint32_t>(out.text.size());
    command.count = static_cast<uint32_t>(label.text.size());
    command.fontPixels = fontPixels;
    command.alignment = label.alignment;
    out.text += label.text;
    out.ui.push_back(command);
}

// The camera of greatest depth that renders the layer and sees the point in front (cameras come sorted).
const Camera* CameraFor(const std::vector<const Camera*>& cameras, int layer, const Vector3& point,
                        float& depth) {
    // The list is sorted by ascending depth, so walking it backwards meets the greatest depth
    // first.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera& camera = **it;
        if (!camera.Renders(layer)) continue;
        const float z = camera.WorldToScreenPoint(point).z;
        // A camera with the point outside its near and far planes is passed over and the next
        // lower one is tried. `depth` is written only when a camera is found.
        if (z > camera.nearClipPlane && z < camera.farClipPlane) {
            depth = z;
            return &camera;
        }
    }
    return nullptr;
}

// The outermost frame of a world-space canvas: its rectangle around the pivot, in its own units.
UiFrame WorldCanvasFrame(const Canvas& canvas) {
    UiFrame frame;
    const RectTransform* rect = canvas.gameObject().GetComponent<RectTransform>();
    // Without a RectTransform the canvas takes its reference resolution as its size and is centred
    // on its origin.
    const Vector2 size = rect ? rect->sizeDelta : canvas.referenceResolution;
    const Vector2 pivot = rect ? rect->pivot : Vector2(0.5f, 0.5f);
    // The pivot lands on the local origin. Size (2, 1) with pivot (0.5, 0) gives x from -1 to 1
    // and y from 0 to 1.
    frame.local = {-pivot.x * size.x, -pivot.y * size.y, (1.f - pivot.x) * size.x, (1.f - pivot.y) * size.y};
    return frame;
}

}  // namespace

void DrawListBuilder::Build(const Scene& scene, DrawList& out) {
    out.Clear();
    out.width = Screen::Width();
    out.height = Screen::Height();
    // The lists hold pointers into the scene from the previous build, so they are emptied before
    // anything reads them.
    cameras_.clear();
    shapes_.clear();
    worldCanvases_.clear();
    for (const Transform* root : scene.Roots()) Walk(*root, Matrix4x4::Identity());
    // Has to come before AddViews, which emits views in this order, and AddWorldCanvases, which
    // searches it. World canvas commands then precede screen canvas commands in out.ui.
    InsertionSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    AddViews(out);
    AddWorldCanvases(out);
    AddScreenCanvases(scene, out);
}

void DrawListBuilder::Walk(const Transform& t, const Matrix4x4& parentWorld) {
    const GameObject& object = t.gameObject();
    // Returning here drops the whole subtree as well.
    if (!object.ActiveInHierarchy()) return;
    const Matrix4x4 world = parentWorld * LocalMatrix(t);
    for (const auto& component : object.Components()) {
        // Skips just this component; the object's other components and its children are still
        // visited.
        if (!component->Enabled()) continue;
        if (const auto* shape = dynamic_cast<const ShapeRenderer*>(component.get())) {
            AddShapes(*shape, world, object.Layer());
        } else if (const auto* camera = dynamic_cast<const Camera*>(component.get())) {
            cameras_.push_back(camera);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(component.get())) {
            // A canvas that already has a root canvas above it is left out, because
            // AddWorldGraphics descends through the outer canvas's children and would otherwise
            // draw it twice. Camera and depth are filled in later by AddWorldCanvases.
            if (!canvas->IsScreenSpace() && (!t.Parent() || !Canvas::RootCanvasOf(*t.Parent())))
                worldCanvases_.push_back({canvas, world, nullptr, 0.f});
        }
    }
    for (const Transform* child : t.Children()) Walk(*child, world);
}

void DrawListBuilder::AddShapes(const ShapeRenderer& shape, const Matrix4x4& world, int layer) {
    if (shape.color.a <= 0.f) return;
    const bool translucent = shape.color.a < kOpaqueAlpha;
    auto place = [&](MeshKind mesh, const Vector3& offset, const Vector3& scale) {
        // Read from right to left: the unit mesh is scaled, moved to its place in the object's
        // local space, then taken to the world. The offset is therefore in local units and isn't
        // multiplied by the scale.
        const Matrix4x4 model = world * Matrix4x4::Translate(shape.center + offset) * Matrix4x4::Scale(scale);
        shapes_.push_back({ShapeInstance{model, shape.color}, mesh, layer, translucent});
    };
    const Vector3& s = shape.size;
    switch (shape.primitive) {
        case ShapePrimitive::Box:
            place(MeshKind::Box, Vector3::Zero(), s);
            return;
        case ShapePrimitive::Sphere:
            place(MeshKind::Sphere, Vector3::Zero(), s);
            return;
        case ShapePrimitive::Cylinder:
            place(MeshKind::Cylinder, Vector3::Zero(), s);
            return;
        case ShapePrimitive::Plane:
            // A y scale of 1 keeps the ignored size.y out of the matrix; a size.y of 0 would
            // otherwise make it singular.
            place(MeshKind::Plane, Vector3::Zero(), Vector3(s.x, 1.f, s.z));
            return;
        case ShapePrimitive::Capsule: {
            // Round ends as tall as the capsule is wide (or the whole capsule, when it is shorter).
            const float cap = std::fmin(s.x, s.y);
            // For size (1, 3, 1), cap is 1 and body 2: the cylinder spans y -1 to 1 and the
            // spheres, centred at 1 and -1, reach 1.5 and -1.5. When size.y is no more than
            // size.x, body is 0, the cylinder is left out and both spheres sit at the centre.
            const float body = s.y - cap;
            if (body > 0.f) place(MeshKind::Cylinder, Vector3::Zero(), Vector3(s.x, body, s.z));
            place(MeshKind::Sphere, Vector3(0.f, 0.5f * body, 0.f), Vector3(s.x, cap, s.z));
            place(MeshKind::Sphere, Vector3(0.f, -0.5f * body, 0.f), Vector3(s.x, cap, s.z));
            return;
        }
    }
}

void DrawListBuilder::AddViews(DrawList& out) const {
    for (const Camera* camera : cameras_) {
        CameraView& view = out.AddView();
        view.view = camera->WorldToCameraMatrix();
        view.projection = camera->ProjectionMatrix();
        for (const PlacedShape& shape : shapes_) {
            if (!camera->Renders(shape.layer)) continue;
            ShapeBatches& batches = shape.translucent ? view.translucent : view.solid;
            // The MeshKind value is the index into byMesh, so the enum's numbers must stay
            // consecutive from 0.
            batches.byMesh[static_cast<size_t>(shape.mesh)].push_back(shape.instance);
        }
    }
}

void DrawListBuilder::AddWorldCanvases(DrawList& out) {
    // Camera and depth are chosen from the canvas's origin alone, and must be known before the
    // sort. A canvas that no camera sees keeps a null camera and depth 0, and is skipped in the
    // last loop.
    for (WorldCanvas& c : worldCanvases_)
        c.camera = CameraFor(cameras_, c.canvas->gameObject().Layer(), c.world.GetPosition(), c.depth);
    InsertionSort(worldCanvases_,
                  [](const WorldCanvas& a, const WorldCanvas& b) { return a.depth > b.depth; });
    for (const WorldCanvas& c : worldCanvases_)
        if (c.camera) AddWorldGraphics(c.canvas->transform(), WorldCanvasFrame(*c.canvas), c, out);
}

// Draws the object's graphics, then recurses into its children, so a parent's commands come before
// those of its children.
void DrawListBuilder::AddWorldGraphics(const Transform& t, const UiFrame& frame, const WorldCanvas& canvas,
                                       DrawList& out) {
    const GameObject& object = t.gameObject();
    if (!object.ActiveInHierarchy()) return;
    if (object.GetComponent<RectTransform>()) {
        const Rect rect = frame.CanvasRect();
        Corners corners;
        bool inFront = true;
        const Corners local = RectCorners(rect);
        for (size_t i = 0; i < 4; ++i) {
            // Frame rectangles are in the root canvas's units, so its matrix is used for every
            // descendant, on the plane z = 0.
            const Vector3 world = canvas.world.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0.f));
            const Vector3 screen = canvas.camera->WorldToScreenPoint(world);
            // One corner at or before the near plane hides all of this object's graphics, as its
            // projection would not give a usable quad. The children are still tried with their own
            // corners.
            inFront = inFront && screen.z > canvas.camera->nearClipPlane;
            corners[i] = Vector2(screen.x, screen.y);
        }
        if (inFront) {
            for (const auto& component : object.Components()) {
                if (!component->Enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                    AddImage(*image, corners, fan_, out);
                } else if (const auto* label = dynamic_cast<const Text*>(component.get())) {
                    // Pixels per canvas unit, from the projected height of the rectangle.
                    const float height = rect.Height();
                    // Length of the projected left edge. Font size 0.5 in a rectangle 2 units high
                    // that covers 80 pixels gives 0.5 * 80 / 2 = 20 pixels.
                    const float pixels = (corners[3] - corners[0]).Magnitude();
                    if (height > 0.f) AddLabel(*label, corners, label->fontSize * pixels / height, out);
                }
            }
        }
    }
    for (const Transform* child : t.Children()) {
        // A child without a RectTransform draws nothing itself but hands its parent's frame on to
        // its own children.
        const RectTransform* childRect = child->gameObject().GetComponent<RectTransform>();
        AddWorldGraphics(*child, childRect ? UiLayout::ChildFrame(frame, *childRect) : frame, canvas, out);
    }
}

void DrawListBuilder::AddScreenCanvases(const Scene& scene, DrawList& out) {
    UiRaycast::CollectDrawList(scene, screenItems_);
    for (const UiDrawItem& item : screenItems_) {
        const Corners corners = RectCorners(item.screenRect);
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AddImage(*image, corners, fan_, out);
        } else if (const auto* label = dynamic_cast<const Text*>(item.graphic)) {
            // Font size 24 with a canvas scale factor of 1.5 and a frame scale of 0.5 gives 18
            // pixels.
            const float scale = UiLayout::FrameOf(label->transform()).scale.y;
            AddLabel(*label, corners,
                     static_cast<float>(label->fontSize) * item.canvas->ScaleFactor() * scale, out);
        }
    }
}

}  // namespace ks
