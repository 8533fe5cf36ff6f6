/*
 * Projects the pointer onto the drag surface each frame and passes the hit to the held item.
 * Dragable only stores that point and moves in its own physics step.
 */
#include "merge/DragController.h"

#include "core/ActionManager.h"
#include "core/ObjectManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace ks {

void DragController::Start() {
    orthoCamera.Reset(ObjectManager::Instance().OrthoCamera());
    ActionManager::ActiveDragable.Add(*this, &DragController::OnActiveDragable);
}

void DragController::Update() {
    ActiveDragable* item = activeDragable.Get();
    if (!item || !Input::GetMouseButton(0)) return;
    const Camera* camera = orthoCamera.Get();
    if (!camera) return;
    RaycastHit hit;
    // A ray that misses the surface sends nothing, so the item keeps its last drag point.
    if (Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), hit, Physics::kInfinity,
                         layerMask))
        item->OnDrag(hit.point);
}

void DragController::OnActiveDragable(ActiveDragable* dragable) {
    activeDragable.Reset(dragable);
}

}  // namespace ks
