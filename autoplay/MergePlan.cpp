/*
 * Chooses one action per call from a snapshot of the slots and keeps no state between calls. The
 * rules run in fixed order, buy, merge, equip, start, and the first that applies returns. The
 * caller carries out the action, lowers the budget, records refused drags and calls again with
 * fresh views.
 */
#include "autoplay/MergePlan.h"

namespace ks::autoplay {
namespace {

bool Mergeable(const SlotView& s) {
    if (s.empty) return false;
    return s.type == MergableType::Weapon ? s.level < kTopWeaponLevel : s.level < kTopOutfitLevel;
}

bool Equal(const SlotView& a, const SlotView& b) {
    return !a.empty && !b.empty && a.type == b.type && a.level == b.level;
}

// A weapon above the top level does not count as usable, so it is never picked as best and does
// not keep its place in the equip slot.
bool Usable(const SlotView& s, MergableType type) {
    return !s.empty && s.type == type && (type != MergableType::Weapon || s.level <= kTopWeaponLevel);
}

const SlotView* FirstEmpty(const std::vector<SlotView>& grid) {
    for (const SlotView& s : grid)
        if (s.empty) return &s;
    return nullptr;
}

MergeAction Drag(const std::string& from, const std::string& to) {
    MergeAction a;
    a.kind = MergeAction::Kind::Drag;
    a.from = from;
    a.to = to;
    return a;
}

bool Allowed(const std::set<std::string>& refused, const std::string& from, const std::string& to) {
    return !refused.contains(DragKey(from, to));
}

}  // namespace

// The key has a direction: refusing "A>B" leaves "B>A" allowed.
std::string DragKey(const std::string& from, const std::string& to) {
    return from + ">" + to;
}

MergeAction NextMergeAction(const std::vector<SlotView>& grid, const SlotView& weaponSlot,
                            const SlotView& outfitSlot, const MergeBudget& budget,
                            const std::set<std::string>& refused) {
    if (FirstEmpty(grid)) {
        if (budget.weapons > 0 || budget.outfits > 0) {
            MergeAction a;
            a.kind = MergeAction::Kind::Buy;
            a.buy = budget.weapons > 0 ? MergableType::Weapon : MergableType::Outfit;
            return a;
        }
    }

    // Merges, the lowest level first; an item equal to the equipped one goes onto the equip slot.
    const SlotView* pairFrom = nullptr;
    const SlotView* pairTo = nullptr;
    // Looking only at j < i visits each pair once and drags the later slot onto the earlier. The
    // strict comparison keeps the first pair found among equal levels. With mergeable weapons of
    // levels 3, 1, 1 in the grid and 3 equipped, the first item pairs with the equip slot, then
    // the third replaces that pair because 1 < 3, and is dragged onto the second.
    for (size_t i = 0; i < grid.size(); ++i) {
        if (!Mergeable(grid[i])) continue;
        for (size_t j = 0; j < i; ++j) {
            if (!Equal(grid[i], grid[j]) || !Allowed(refused, grid[i].name, grid[j].name)) continue;
            if (!pairFrom || grid[i].level < pairFrom->level) {
                pairFrom = &grid[i];
                pairTo = &grid[j];
            }
        }
        for (const SlotView* equipped : {&weaponSlot, &outfitSlot}) {
            if (!Equal(grid[i], *equipped) || !Allowed(refused, grid[i].name, equipped->name)) continue;
            if (!pairFrom || grid[i].level < pairFrom->level) {
                pairFrom = &grid[i];
                pairTo = equipped;
            }
        }
    }
    if (pairFrom) return Drag(pairFrom->name, pairTo->name);

    // The best of each kind into its equip slot.
    for (const SlotView* equip : {&weaponSlot, &outfitSlot}) {
        const MergableType type = equip == &weaponSlot ? MergableType::Weapon : MergableType::Outfit;
        const SlotView* best = nullptr;
        for (const SlotView& s : grid)
            if (Usable(s, type) && (!best || s.level > best->level)) best = &s;
        // Equal levels leave the equipped item where it is, so two equal items are not swapped
        // back and forth.
        if (!best || (Usable(*equip, type) && equip->level >= best->level)) continue;
        if (!equip->empty) {
            // A slot can be free here only once the budget is spent, since otherwise the buy rule
            // has returned. This call just clears the equip slot; a later one, finding it empty,
            // can drag the best item in.
            const SlotView* free = FirstEmpty(grid);
            if (free && Allowed(refused, equip->name, free->name)) return Drag(equip->name, free->name);
            continue;
        }
        if (Allowed(refused, best->name, equip->name)) return Drag(best->name, equip->name);
    }
    return MergeAction{};
}

}  // namespace ks::autoplay
