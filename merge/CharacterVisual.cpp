#include "merge/CharacterVisual.h"

#include <string>

#include "core/SceneObjectExtension.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "levels/ZelmManagers.h"

namespace ks {

namespace {

void ClearAnchor(Transform* anchor) {
    if (!anchor) return;
    for (Transform* child : anchor->Children())
        if (!child->gameObject().IsDestroyPending()) anchor->scene().Destroy(child->gameObject());
}

}  // namespace

void CharacterVisual::Awake() {
    // The character model comes from a template, whose layers an instance cannot author: the whole
    // preview goes on the layer it is drawn on.
    SceneObjectExtension::SetLayerRecursively(gameObject(), kPreviewLayer);
    // The character may be a model of its own below the preview (a template instance cannot take this
    // component), so the search goes on into the children.
    animationController_ = gameObject().GetComponentInChildren<AnimationController>(true);
    AnimationController* controller = animationController_.Get();
    if (!controller) return;
    if (!pistolAnchor) pistolAnchor = controller->PistolPoint();
    if (!rifleAnchor) rifleAnchor = controller->RiflePoint();
}

Transform* CharacterVisual::AnchorFor(GunType gunType) const {
    return gunType == GunType::Pistol ? pistolAnchor.Get() : rifleAnchor.Get();
}

void CharacterVisual::SetActiveGun(bool active, GunType gunType, GunModelType gunModelType) {
    ClearAnchor(pistolAnchor.Get());
    ClearAnchor(rifleAnchor.Get());
    if (!active) return;
    Transform* anchor = AnchorFor(gunType);
    if (!anchor) {
        Log::Warning("CharacterVisual \"" + transform().Path() + "\" has no " +
                     (gunType == GunType::Pistol ? "pistolAnchor" : "rifleAnchor") + " for its gun");
        return;
    }
    const PrefabManager* registry = ZelmManagers::Instance().PrefabManger();
    if (!registry) return;
    if (GameObject* gun = registry->GetGun(gunType, gunModelType, anchor))
        SceneObjectExtension::SetLayerRecursively(*gun, kPreviewLayer);
    if (AnimationController* controller = animationController_.Get())
        controller->SetAnimation(MainAnimations::Idle, gunType, kIdleTransition);
}

void CharacterVisual::SetActiveOutfit(bool active, int level) {
    for (const Ref<GameObject>& outfit : outfits)
        if (GameObject* object = outfit.Get()) object->SetActive(false);
    int shown = active ? level : 0;
    if (shown < 0 || shown >= static_cast<int>(outfits.size())) {
        Log::Warning("CharacterVisual \"" + transform().Path() + "\" has no outfit for level " +
                     std::to_string(level) + "; it shows its first outfit");
        shown = 0;
    }
    if (shown < static_cast<int>(outfits.size()))
        if (GameObject* object = outfits[static_cast<size_t>(shown)].Get()) object->SetActive(true);
}

}  // namespace ks
