/*
 * Turns a click into a MergablePurchased event, so the button needs no knowledge of slots or
 * items.
 */
#include "merge/BuyMergable.h"

#include "core/ActionManager.h"
#include "ui/ButtonListener.h"

namespace ks {

void BuyMergable::Awake() {
    AddClickListener(*this, "BuyMergable", [this] { OnPurchased(); });
}

void BuyMergable::OnPurchased() {
    ActionManager::MergablePurchased.Raise(buyMergableButtonType);
}

}  // namespace ks
