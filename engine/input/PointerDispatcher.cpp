/*
 * Turns the frame's pointer changes into calls on widgets and components. A press asks the UI
 * first and picks a collider only when no graphic is hit; the targets found are remembered until
 * the release, which goes to them wherever the pointer is by then. A click also needs the release
 * to land on the same click receiver. Receivers can run game code that destroys objects or causes
 * another dispatch, so targets are looked up again before use and component lists are kept per
 * nesting level.
 */
#include "engine/input/PointerDispatcher.h"

#include "engine/camera/Camera.h"
#include "engine/input/ColliderPicking.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/UiRaycast.h"

namespace ks {
namespace {

template <class I>
bool HasReceiver(const GameObject& object) {
    // The cast is tried on each component because a receiver is an interface that different
    // component types may implement.
    for (const auto& c : object.Components())
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// The hit object or its nearest parent with an enabled receiver of I.
template <class I>
GameObject* FindReceiverObject(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->Parent())
        if (HasReceiver<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

}  // namespace

void PointerDispatcher::Dispatch(Scene& scene) {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    // With both in one frame, the order matters: a release that came first ends the old press
    // before the new one starts. Otherwise the press goes first, so a tap within one frame is
    // still a full click.
    if (down && up && Input::ReleasedBeforePress()) {
        Release(scene, Input::ReleasePosition());
        Press(scene, Input::PressPosition());
        return;
    }
    if (down) Press(scene, Input::PressPosition());
    if (up) Release(scene, Input::ReleasePosition());
}

void PointerDispatcher::Press(Scene& scene, const Vector2& position) {
    if (pressed_) Release(scene, position);  // a lost release: end the old press first
    pressed_ = true;
    pressPosition_ = position;
    widgetPress_.Reset();
    widgetClick_.Reset();
    colliderPress_.Reset();
    const PointerEvent event{position, position};

    if (Graphic* hit = UiRaycast::Raycast(scene, position)) {
        GameObject* down = FindReceiverObject<IPointerDownReceiver>(hit->gameObject());
        GameObject* click = FindReceiverObject<IClickReceiver>(hit->gameObject());
        widgetClick_.Reset(click);
        // A widget that only takes clicks is still remembered as pressed, so it can get the
        // pointer-up call if it has a receiver for it.
        widgetPress_.Reset(down ? down : click);
        if (down)
            CallReceivers<IPointerDownReceiver>(*down, &IPointerDownReceiver::OnWidgetPointerDown, event);
        return;  // a widget, even one without receivers, keeps the press from the scene below
    }
    if (GameObject* object = PickCollider(scene, position)) {
        colliderPress_.Reset(object);
        CallOnComponents(*object, true);
    }
}

void PointerDispatcher::Release(Scene& scene, const Vector2& position) {
    if (!pressed_) return;
    // Cleared before any receiver runs, so a nested Release returns at once instead of sending the
    // calls twice.
    pressed_ = false;
    const PointerEvent event{position, pressPosition_};
    if (GameObject* widget = widgetPress_.Get())
        CallReceivers<IPointerUpReceiver>(*widget, &IPointerUpReceiver::OnWidgetPointerUp, event);
    // Read after the pointer-up calls, so a Clear made by one of them also cancels the click.
    if (GameObject* click = widgetClick_.Get()) {
        Graphic* hit = UiRaycast::Raycast(scene, position);
        // Receivers are compared, not graphics: pressing a button's label and releasing on its
        // background still clicks when both lead to the same parent.
        if (hit && FindReceiverObject<IClickReceiver>(hit->gameObject()) == click)
            CallReceivers<IClickReceiver>(*click, &IClickReceiver::OnWidgetClick, event);
    }
    if (GameObject* object = colliderPress_.Get()) CallOnComponents(*object, false);
    widgetPress_.Reset();
    widgetClick_.Reset();
    colliderPress_.Reset();
}

void PointerDispatcher::Clear() {
    pressed_ = false;
    widgetPress_.Reset();
    widgetClick_.Reset();
    colliderPress_.Reset();
}

GameObject* PointerDispatcher::PickCollider(Scene& scene, const Vector2& position) {
    SortedCameras(scene);
    GameObject* found = nullptr;
    for (Camera* camera : cameras_) {
        const Ray ray = camera->ScreenPointToRay(position);
        // The ray starts on the near plane, so that part is taken off: the defaults give 1000 -
        // 0.3 = 999.7.
        const float reach = camera->farClipPlane - camera->nearClipPlane;
        // A collider must be on a layer that the camera renders and that default raycasts include.
        const int mask = camera->cullingMask & Layers::kDefaultRaycastLayers;
        if (auto pick = ColliderPicking::PickNearest(scene, ray, reach, mask)) {
            found = pick->object;
            break;
        }
    }
    cameras_.clear();
    return found;
}

void PointerDispatcher::SortedCameras(Scene& scene) {
    cameras_.clear();
    const std::vector<Camera*>& enabled = ComponentList<Camera>::Enabled(scene);
    cameras_.assign(enabled.begin(), enabled.end());
    // Insertion sort (no allocation, few cameras): greater depth first; at equal depth the later one,
    // which draws on top, comes first.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        Camera* camera = cameras_[i];
        size_t j = i;
        // The <= moves a later camera ahead of an equal one. Depths A 0, B 1, C 0 become B, A
        // after the first pass and B, C, A after the second.
        while (j > 0 && cameras_[j - 1]->depth <= camera->depth) {
            cameras_[j] = cameras_[j - 1];
            --j;
        }
        cameras_[j] = camera;
    }
}

// Claims one scratch list per nesting level: the outermost call takes index 0, and a call made
// from inside a receiver takes 1, so it can't overwrite the list still being walked. Levels grow
// by one, so adding a single list is enough.
PointerDispatcher::ScratchDepth::ScratchDepth(PointerDispatcher& owner)
    : owner_(owner), depth_(owner.depth_++) {
    // Room for an object's components from the start, so that a press in a fight allocates nothing.
    constexpr size_t kComponentRoom = 32;
    if (owner_.scratch_.size() <= depth_) owner_.scratch_.emplace_back().reserve(kComponentRoom);
    List().clear();
}

PointerDispatcher::ScratchDepth::~ScratchDepth() {
    List().clear();
    --owner_.depth_;
}

void PointerDispatcher::CallOnComponents(GameObject& object, bool down) {
    const ScratchDepth scratch(*this);
    // The list is taken before any call, because a receiver may add or remove components. Those
    // added meanwhile don't get this event.
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled()) scratch.List().emplace_back(c.get());
    for (size_t i = 0; i < scratch.List().size(); ++i) {
        Component* c = scratch.List()[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;  // destroyed or switched off by an earlier receiver
        if (down)
            c->OnPointerDown();
        else
            c->OnPointerUp();
    }
}

}  // namespace ks
