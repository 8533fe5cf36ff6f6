/*
 * Recolours all images below its object on each CrossOnEnemy event, red for true and white for
 * false.
 */
#include "player/Crosshair.h"

#include "core/ActionManager.h"
#include "core/SceneObjectExtension.h"

namespace ks {

void Crosshair::Awake() {
    // Emptied first, so the list holds just what this search finds.
    images.clear();
    for (Image* image : SceneObjectExtension::GetComponentsInChildrenWithoutSelf<Image>(transform(), true))
        images.emplace_back(image);
    ActionManager::CrossOnEnemy.Add(*this, &Crosshair::CrossOnEnemy);
}

void Crosshair::CrossOnEnemy(bool onEnemy) {
    for (const Ref<Image>& image : images)
        if (Image* i = image.Get()) i->SetColor(onEnemy ? Color::Red() : Color::White());
}

}  // namespace ks
