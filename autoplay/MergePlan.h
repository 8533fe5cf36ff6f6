#pragma once
// MergePlan: what the bot does next on the merge screen, from what the slots show.
// Design notes:
// - A pure rule on a picture of the slots, so it is tested by table: buy while the visit's budget lasts
//   and a grid slot is free (weapons first), merge equal items (lowest level first, also onto the
//   equipped item), put the best item of each kind into its equip slot (the item there first goes back
//   to a free grid slot, since a drop on an unequal item is sent home), then start.
// - Weapons stop at the M4: two M4s would merge into a knife, and a knife or bat is no gun for a shooter.
//   Outfits stop at their last level, which has nothing to merge into.
// - `refused` holds the drags ("from>to") that changed nothing when tried, so a rule the game does not
//   follow is not tried again and the plan always ends.

#include <set>
#include <string>
#include <vector>

#include "core/EnumController.h"

namespace ks::autoplay {

struct SlotView {
    std::string name;
    bool empty = true;
    MergableType type = MergableType::Weapon;
    int level = 0;
};

struct MergeAction {
    enum class Kind { Buy, Drag, Start };
    Kind kind = Kind::Start;
    MergableType buy = MergableType::Weapon;  // Buy
    std::string from, to;                     // Drag
};

struct MergeBudget {
    int weapons = 2;
    int outfits = 2;
};

// The best weapon level the bot uses, and the last outfit level.
constexpr int kTopWeaponLevel = static_cast<int>(GunModelType::M4);
constexpr int kTopOutfitLevel = static_cast<int>(OutFitModelType::Level7);

MergeAction NextMergeAction(const std::vector<SlotView>& grid, const SlotView& weaponSlot,
                            const SlotView& outfitSlot, const MergeBudget& budget,
                            const std::set<std::string>& refused);

// The key of a drag in `refused`.
std::string DragKey(const std::string& from, const std::string& to);

}  // namespace ks::autoplay
