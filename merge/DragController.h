#pragma once
// DragController: turns the pointer into a point on the drag surface for the item being held.
// Design notes:
// - Before its first frame it takes the merge screen's orthographic camera from ObjectManager and
//   subscribes to ActiveDragable, which names the held item (none at the release).
// - Every frame, only while an item is held and the pointer is down, it casts a ray from that camera
//   through the pointer against layerMask and hands the hit point to the item.
// - The camera and the item are weak handles: with either gone it does nothing.

#include "core/Interfaces.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace ks {

class DragController final : public Component {
public:
    // The layers of the drag surface (a bit mask of layer indices).
    LayerMask layerMask;
    // The held item, or none.
    Ref<ActiveDragable> activeDragable;
    Ref<Camera> orthoCamera;

    void Start() override;
    void Update() override;

    // Handler of ActiveDragable.
    void OnActiveDragable(ActiveDragable* dragable);
};

}  // namespace ks
