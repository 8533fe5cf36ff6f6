#pragma once
// BuyMergable: a buy button. Every click raises MergablePurchased with its kind, and the merge manager
// puts a new level-0 item into the first free slot. Buying is free; the only limit is a free slot.
// The click listener is added at creation to the Button on the same object (a warning without one).

#include "core/EnumController.h"
#include "engine/scene/Component.h"

namespace ks {

class BuyMergable final : public Component {
public:
    // The kind this button buys.
    MergableType buyMergableButtonType = MergableType::Weapon;

    void Awake() override;
    // The click handler.
    void OnPurchased();
};

}  // namespace ks
