/*
 * Tells the type registry which components and which asset the merge screen has, under which
 * names, and which of their members are serialized. Mergable and Slot are registered as abstract
 * bases, and the concrete kinds name them with Base, so the shared fields are listed once. A new
 * authored member needs a Field entry here as well as its declaration.
 */
#include "merge/MergeTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "merge/BuyMergable.h"
#include "merge/CharacterVisual.h"
#include "merge/DragController.h"
#include "merge/Dragable.h"
#include "merge/EquipSlot.h"
#include "merge/GridSettings.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeSlot.h"
#include "merge/MergeableOutfit.h"
#include "merge/MergeableWeapon.h"

namespace ks {

// Only authored values are serialized. What the components take at run time (the item in a slot, the
// slots an item overlaps, the registry, the model instances, the listed slots) is made again in every
// scene and stays out of the files.
void RegisterMergeTypes(TypeRegistry& registry) {
    registry.AbstractComponent<Mergable>("Mergable").Field("mergableType", &Mergable::mergableType);
    registry.Component<MergeableWeapon>("MergeableWeapon").Base<Mergable>();
    // The inherited mergableType defaults to Weapon, so an outfit's template has to author Outfit.
    // With the default, CheckMerge would refuse every pair and ReturnPool would hand the item to
    // the weapon pool.
    registry.Component<MergeableOutfit>("MergeableOutfit").Base<Mergable>();

    registry.AbstractComponent<Slot>("Slot")
        .Field("slotData", &Slot::slotData)
        .Field("slotType", &Slot::slotType)
        .Field("point", &Slot::point);
    registry.Component<MergeSlot>("MergeSlot").Base<Slot>();
    // This mergableType is the slot's own filter, compared in Accepts, and is separate from the
    // field of the same name on Mergable.
    registry.Component<EquipSlot>("EquipSlot")
        .Base<Slot>()
        .Field("mergableType", &EquipSlot::mergableType)
        .Field("label", &EquipSlot::label)
        .Field("mergeManager", &EquipSlot::mergeManager);
    registry.DataAsset<GridSettings>("GridSettings").Field("gridSize", &GridSettings::gridSize);

    registry.Component<Dragable>("Dragable")
        .Field("moveSpeed", &Dragable::moveSpeed)
        .Field("layerMask", &Dragable::layerMask)
        .Field("canMove", &Dragable::canMove);
    // Dragable and DragController each have a layerMask of their own; changing one leaves the
    // other as it was.
    registry.Component<DragController>("DragController").Field("layerMask", &DragController::layerMask);

    registry.Component<MergeManager>("MergeManager").Field("characterVisual", &MergeManager::characterVisual);
    registry.Component<BuyMergable>("BuyMergable")
        .Field("buyMergableButtonType", &BuyMergable::buyMergableButtonType);
    registry.Component<MergePanel>("MergePanel")
        .Field("startLevelButton", &MergePanel::startLevelButton)
        .Field("characterVisual", &MergePanel::characterVisual)
        .Field("damageInfoText", &MergePanel::damageInfoText)
        .Field("fireRateInfoText", &MergePanel::fireRateInfoText)
        .Field("healthInfoText", &MergePanel::healthInfoText);
    registry.Component<CharacterVisual>("CharacterVisual")
        .Field("outfits", &CharacterVisual::outfits)
        .Field("pistolAnchor", &CharacterVisual::pistolAnchor)
        .Field("rifleAnchor", &CharacterVisual::rifleAnchor);
}

}  // namespace ks
