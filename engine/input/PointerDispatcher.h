#pragma once
// PointerDispatcher: sends the primary pointer's presses and releases to what lies under it.
// Design notes:
// - A press goes to the topmost UI widget under the pointer (engine/ui/PointerReceivers.h tells which
//   receivers hear it). Only when no UI graphic is hit does it go on into the 3D scene: through each
//   enabled camera, greatest depth first, to the nearest collider (triggers included) on a layer that
//   camera renders; every enabled component of the collider's object gets OnPointerDown.
// - The release goes to whatever received the press, wherever the pointer is then (and a widget's click
//   only when the release is over the same clickable widget). Targets are weak handles: a target
//   destroyed in between is skipped.
// - Receivers are collected before any is called, into a scratch list of their own nesting depth: a
//   receiver that dispatches again (it forwards the press) gets the next list and cannot cut the outer
//   dispatch short. Dispatch allocates nothing in steady state; the lists keep their storage.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ks {

class Camera;
class Component;
class GameObject;
class Scene;

class PointerDispatcher {
public:
    // Dispatches this frame's pointer changes read from Input.
    void Dispatch(Scene& scene);
    // A press at a screen point.
    void Press(Scene& scene, const Vector2& position);
    // A release at a screen point.
    void Release(Scene& scene, const Vector2& position);
    // Forgets the pressed targets (scene change).
    void Clear();

    // The widget object and the collider object the current press went to (nullptr when none).
    GameObject* PressedWidget() const { return widgetPress_.Get(); }
    GameObject* PressedCollider() const { return colliderPress_.Get(); }

    // The nearest collider object under a screen point through the cameras, or nullptr.
    GameObject* PickCollider(Scene& scene, const Vector2& position);

private:
    // The scratch list of one dispatch; the next depth is taken while it lives.
    class ScratchDepth {
    public:
        explicit ScratchDepth(PointerDispatcher& owner);
        ~ScratchDepth();
        ScratchDepth(const ScratchDepth&) = delete;
        ScratchDepth& operator=(const ScratchDepth&) = delete;
        // Re-read at each use: a nested dispatch may grow the list of lists.
        std::vector<Ref<Component>>& List() const { return owner_.scratch_[depth_]; }

    private:
        PointerDispatcher& owner_;
        size_t depth_;
    };

    void CallOnComponents(GameObject& object, bool down);
    // Calls (receiver->*fn)(event) on every enabled component of the object that implements I.
    template <class I, class Fn, class Event>
    void CallReceivers(GameObject& object, Fn fn, const Event& event);
    void SortedCameras(Scene& scene);

    Ref<GameObject> widgetPress_;  // heard the widget down (gets the up)
    Ref<GameObject> widgetClick_;  // the clickable widget pressed
    Ref<GameObject> colliderPress_;
    Vector2 pressPosition_;
    bool pressed_ = false;
    std::vector<Camera*> cameras_;
    std::vector<std::vector<Ref<Component>>> scratch_;  // one per nesting depth
    size_t depth_ = 0;
};

template <class I, class Fn, class Event>
void PointerDispatcher::CallReceivers(GameObject& object, Fn fn, const Event& event) {
    const ScratchDepth scratch(*this);
    for (const auto& c : object.Components())
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) scratch.List().emplace_back(c.get());
    for (size_t i = 0; i < scratch.List().size(); ++i) {
        Component* c = scratch.List()[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;  // destroyed or switched off by an earlier receiver
        (dynamic_cast<I*>(c)->*fn)(event);
    }
}

}  // namespace ks
