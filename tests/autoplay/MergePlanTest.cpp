// The merge screen's plan by table: buying within the budget, merging the lowest equal pair, merging onto
// the equipped item, clearing an equip slot before a better item goes in, the top levels left alone,
// refused drags not tried again, and the start once nothing is left to do.
#include <gtest/gtest.h>

#include "autoplay/MergePlan.h"

namespace ks::autoplay {
namespace {

// Only the name is set, so the rows rely on a default SlotView reading as a free slot with no item
// in it.
SlotView Empty(const char* name) {
    SlotView s;
    s.name = name;
    return s;
}
// Filled by position: the false marks the slot as taken, then come type and level. Level 0 is a
// real item, not an empty slot, so a free slot has to come from Empty.
SlotView Weapon(const char* name, int level) {
    SlotView s{name, false, MergableType::Weapon, level};
    return s;
}
// Outfit levels run on their own scale: in the table a pair of outfits stops merging at 6, a pair
// of weapons already at 5.
SlotView Outfit(const char* name, int level) {
    SlotView s{name, false, MergableType::Outfit, level};
    return s;
}

// Each row is a single decision, so a job of several drags shows up as separate rows. Swapping a
// level 1 weapon for a level 3 one first drags the old one to a free slot; filling the emptied
// equip slot is a later call's work, as in the row with the best weapon.
TEST(MergePlanTest, NextActionByTable) {
    struct Case {
        const char* name;
        std::vector<SlotView> grid;
        // The two equip slots are passed apart from the grid, yet a drag can start or end on them
        // under their own names.
        SlotView weapon, outfit;
        MergeBudget budget;
        // Keys read "from>to", so direction counts: "Slot 2>Slot 1" blocks the merge only because
        // the plan drags the later slot onto the earlier one.
        std::set<std::string> refused;
        MergeAction::Kind kind;
        // Compared only when kind is Buy; the other rows carry Weapon as a filler.
        MergableType buy;
        // Both stay empty for Buy and Start, which move nothing.
        std::string from, to;
    };
    // With nothing to buy, a free slot in the grid cannot turn a merge or equip row into a Buy.
    const MergeBudget none{0, 0};
    // Merging comes before equipping: with weapons at levels 2, 0, 2, 0 and an empty weapon slot,
    // the level 0 pair is joined first, Slot 4 onto Slot 2.
    const Case cases[] = {
        {"a free slot and weapons to buy",
         {Empty("Slot 1")},
         Empty("Weapon Slot"),
         Empty("Outfit Slot"),
         {2, 2},
         {},
         MergeAction::Kind::Buy,
         MergableType::Weapon,
         "",
         ""},
        {"weapons bought, outfits next",
         {Empty("Slot 1")},
         Empty("Weapon Slot"),
         Empty("Outfit Slot"),
         {0, 1},
         {},
         MergeAction::Kind::Buy,
         MergableType::Outfit,
         "",
         ""},
        {"no free slot: no buying",
         {Weapon("Slot 1", 0), Outfit("Slot 2", 0)},
         Weapon("Weapon Slot", 3),
         Outfit("Outfit Slot", 3),
         {2, 2},
         {},
         MergeAction::Kind::Start,
         MergableType::Weapon,
         "",
         ""},
        {"the lowest equal pair first",
         {Weapon("Slot 1", 2), Weapon("Slot 2", 0), Weapon("Slot 3", 2), Weapon("Slot 4", 0)},
         Empty("Weapon Slot"),
         Empty("Outfit Slot"),
         none,
         {},
         MergeAction::Kind::Drag,
         MergableType::Weapon,
         "Slot 4",
         "Slot 2"},
        {"a weapon and an outfit of one level do not merge",
         {Weapon("Slot 1", 1), Outfit("Slot 2", 1)},
         Weapon("Weapon Slot", 1),
         Outfit("Outfit Slot", 1),
         none,
         {},
         MergeAction::Kind::Drag,
         MergableType::Weapon,
         "Slot 1",
         "Weapon Slot"},
        {"onto the equipped item",
         {Outfit("Slot 1", 2)},
         Weapon("Weapon Slot", 0),
         Outfit("Outfit Slot", 2),
         none,
         {},
         MergeAction::Kind::Drag,
         MergableType::Weapon,
         "Slot 1",
         "Outfit Slot"},
        {"two M4s stay apart",
         {Weapon("Slot 1", 5), Weapon("Slot 2", 5)},
         Weapon("Weapon Slot", 5),
         Outfit("Outfit Slot", 0),
         none,
         {},
         MergeAction::Kind::Start,
         MergableType::Weapon,
         "",
         ""},
        {"two top outfits stay apart",
         {Outfit("Slot 1", 6), Outfit("Slot 2", 6)},
         Weapon("Weapon Slot", 0),
         Outfit("Outfit Slot", 6),
         none,
         {},
         MergeAction::Kind::Start,
         MergableType::Weapon,
         "",
         ""},
        {"the best weapon into an empty equip slot",
         {Weapon("Slot 1", 1), Weapon("Slot 2", 3)},
         Empty("Weapon Slot"),
         Empty("Outfit Slot"),
         none,
         {},
         MergeAction::Kind::Drag,
         MergableType::Weapon,
         "Slot 2",
         "Weapon Slot"},
        {"a lower equipped weapon goes back to a free slot first",
         {Empty("Slot 1"), Weapon("Slot 2", 3)},
         Weapon("Weapon Slot", 1),
         Empty("Outfit Slot"),
         none,
         {},
         MergeAction::Kind::Drag,
         MergableType::Weapon,
         "Weapon Slot",
         "Slot 1"},
        {"a knife is never equipped",
         {Weapon("Slot 1", 6)},
         Weapon("Weapon Slot", 2),
         Empty("Outfit Slot"),
         none,
         {},
         MergeAction::Kind::Start,
         MergableType::Weapon,
         "",
         ""},
        {"a refused merge is not tried again",
         {Weapon("Slot 1", 0), Weapon("Slot 2", 0)},
         Weapon("Weapon Slot", 3),
         Empty("Outfit Slot"),
         none,
         {"Slot 2>Slot 1"},
         MergeAction::Kind::Start,
         MergableType::Weapon,
         "",
         ""},
        {"the best outfit",
         {Outfit("Slot 1", 4)},
         Weapon("Weapon Slot", 0),
         Empty("Outfit Slot"),
         none,
         {},
         MergeAction::Kind::Drag,
         MergableType::Weapon,
         "Slot 1",
         "Outfit Slot"},
        {"nothing to do",
         {Empty("Slot 1")},
         Weapon("Weapon Slot", 0),
         Outfit("Outfit Slot", 0),
         none,
         {},
         MergeAction::Kind::Start,
         MergableType::Weapon,
         "",
         ""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the case name
    // tells which row failed.
    for (const Case& c : cases) {
        const MergeAction a = NextMergeAction(c.grid, c.weapon, c.outfit, c.budget, c.refused);
        EXPECT_EQ(a.kind, c.kind) << c.name;
        if (c.kind == MergeAction::Kind::Buy) {
            EXPECT_EQ(a.buy, c.buy) << c.name;
        }
        // Checked for every kind, so a Buy or Start that still names a slot fails too.
        EXPECT_EQ(a.from, c.from) << c.name;
        EXPECT_EQ(a.to, c.to) << c.name;
    }
}

}  // namespace
}  // namespace ks::autoplay
