#pragma once
// MergeScreenPilot: the bot on the merge screen. It reads the slots as they show their items, asks
// MergePlan for the next step and does it with the finger: a click on a buy button, a drag between
// slots, and at the end a click on "Start Level Button".
// Design notes:
// - One gesture at a time, then a pause for the game's own animations (an item's pop and move) before
//   the slots are read again.
// - A drag that changed nothing is remembered as refused for the rest of the visit.
// - A visit buys at most two weapons and two outfits and ends after at most 40 gestures, so it always
//   reaches the start.

#include <set>
#include <string>
#include <vector>

#include "autoplay/Finger.h"
#include "autoplay/MergePlan.h"
#include "autoplay/Seen.h"

namespace ks {
class Scene;
}

namespace ks::autoplay {

class MergeScreenPilot {
public:
    static constexpr double kFirstLook = 0.5;  // seconds after the scene load: the grid is rebuilt
    static constexpr double kPause = 0.3;      // seconds between gestures
    static constexpr double kDragSeconds = 0.35;
    static constexpr int kMaxGestures = 40;

    MergeScreenPilot();

    // A new visit.
    void Begin(double now);
    // One frame on the merge screen; true once the start button has been pressed.
    bool Step(const Scene& scene, double now, Finger& finger);

    // What the equip slots held when the level was started ("Pistol1", "Level1" when empty).
    const std::string& Weapon() const { return weapon_; }
    const std::string& Outfit() const { return outfit_; }

private:
    void Look(const Scene& scene);
    SlotView View(const Scene& scene, Seen& seen) const;
    bool Press(const Scene& scene, Finger& finger, const std::string& name);
    bool DragBetween(const Scene& scene, Finger& finger, const std::string& from, const std::string& to);
    Seen* Find(const std::string& name);

    std::vector<Seen> slots_;
    std::vector<Seen*> lookFor_;  // the slots a look finds again, in one walk of the scene
    Seen weaponSlot_{"Weapon Slot"}, outfitSlot_{"Outfit Slot"};
    Seen buyWeapon_{"Buy Weapon Button"}, buyOutfit_{"Buy Outfit Button"}, start_{"Start Level Button"};
    std::vector<SlotView> grid_;
    SlotView weaponView_, outfitView_;
    std::vector<SlotView> before_;  // the slots before the last drag
    std::string lastDrag_;
    std::set<std::string> refused_;
    MergeBudget budget_;
    double nextAt_ = 0;
    int gestures_ = 0;
    std::string weapon_ = "Pistol1", outfit_ = "Level1";
};

}  // namespace ks::autoplay
