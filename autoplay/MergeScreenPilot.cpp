/*
 * Plays the merge screen as a loop of look, plan and gesture. Step waits until the finger is idle
 * and the pause is over, reads the slots into views, judges the previous drag by comparing them
 * with the snapshot taken before it, and asks NextMergeAction what to do. Slots and buttons are
 * passed around by name, and Find turns a name back into the Seen that holds its object. Begin has
 * to run at each visit to restore the budget and clear the refusals.
 */
#include "autoplay/MergeScreenPilot.h"

#include "core/EnumController.h"
#include "engine/scene/Scene.h"
#include "merge/Slot.h"

namespace ks::autoplay {
namespace {

constexpr int kMaxSlots = 48;  // "Slot 1" .. "Slot 48" are looked for

// Names are not compared, so both lists must hold the slots in the same order.
bool SameSlots(const std::vector<SlotView>& a, const std::vector<SlotView>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].empty != b[i].empty || a[i].type != b[i].type || a[i].level != b[i].level) return false;
    return true;
}

}  // namespace

MergeScreenPilot::MergeScreenPilot() {
    for (int i = 1; i <= kMaxSlots; ++i) {
        std::string name = "Slot ";
        name += std::to_string(i);
        slots_.emplace_back(std::move(name));
    }
    // Room for every slot up front, so that FindAll's list of pending lookups does not grow during
    // a frame.
    lookFor_.reserve(slots_.size());
}

void MergeScreenPilot::Begin(double now) {
    for (Seen& s : slots_) s.Forget();
    refused_.clear();
    before_.clear();
    // Without this, the first look of the new visit would be compared with a drag from the last
    // one.
    lastDrag_.clear();
    budget_ = MergeBudget{};
    nextAt_ = now + kFirstLook;
    gestures_ = 0;
}

SlotView MergeScreenPilot::View(const Scene& scene, Seen& seen) const {
    SlotView view;
    view.name = seen.Name();
    const GameObject* object = seen.Get(scene);
    const Slot* slot = object ? object->GetComponent<Slot>() : nullptr;
    // A missing object, a missing Slot component and a slot without an item all read as empty,
    // with the name still set.
    if (!slot || slot->IsEmpty()) return view;
    view.empty = false;
    view.type = slot->SlotData().mergableType;
    view.level = slot->SlotData().dragableLevel;
    return view;
}

void MergeScreenPilot::Look(const Scene& scene) {
    grid_.clear();
    Seen::FindAll(scene, slots_, lookFor_);
    for (Seen& s : slots_)
        if (s.Found()) grid_.push_back(View(scene, s));
    weaponView_ = View(scene, weaponSlot_);
    outfitView_ = View(scene, outfitSlot_);
}

bool MergeScreenPilot::Step(const Scene& scene, double now, Finger& finger) {
    // The small tolerance keeps rounding in the summed times from costing an extra frame.
    if (finger.Busy() || now + 1e-9 < nextAt_) return false;
    Look(scene);

    // A drag that left every slot as it was is not tried again.
    if (!lastDrag_.empty()) {
        std::vector<SlotView> after = grid_;
        after.push_back(weaponView_);
        after.push_back(outfitView_);
        if (SameSlots(before_, after)) refused_.insert(lastDrag_);
        lastDrag_.clear();
    }

    MergeAction action = NextMergeAction(grid_, weaponView_, outfitView_, budget_, refused_);
    // A default action is Start, so from the 41st action on each one tries to leave the screen.
    if (gestures_ >= kMaxGestures) action = MergeAction{};
    nextAt_ = now + kPause;
    ++gestures_;
    switch (action.kind) {
        case MergeAction::Kind::Buy:
            if (action.buy == MergableType::Weapon) {
                // Spent even if the press fails, so a button that can't be reached does not make
                // the plan ask for it forever.
                --budget_.weapons;
                Press(scene, finger, buyWeapon_.Name());
            } else {
                --budget_.outfits;
                Press(scene, finger, buyOutfit_.Name());
            }
            return false;
        case MergeAction::Kind::Drag:
            // Grid, then weapon, then outfit: the same order as `after` above, because SameSlots
            // compares by position.
            before_ = grid_;
            before_.push_back(weaponView_);
            before_.push_back(outfitView_);
            lastDrag_ = DragKey(action.from, action.to);
            if (DragBetween(scene, finger, action.from, action.to))
                nextAt_ += kDragSeconds;  // the pause counts from the release
            else
                refused_.insert(lastDrag_);
            return false;
        case MergeAction::Kind::Start:
            weapon_ = std::string(EnumName(weaponView_.empty ? GunModelType::Pistol1
                                                             : static_cast<GunModelType>(weaponView_.level)));
            outfit_ =
                std::string(EnumName(outfitView_.empty ? OutFitModelType::Level1
                                                       : static_cast<OutFitModelType>(outfitView_.level)));
            // If the click is not made this returns false, and the start is tried again after the
            // pause.
            return Press(scene, finger, start_.Name());
    }
    return false;
}

Seen* MergeScreenPilot::Find(const std::string& name) {
    for (Seen* s : {&weaponSlot_, &outfitSlot_, &buyWeapon_, &buyOutfit_, &start_})
        if (s->Name() == name) return s;
    for (Seen& s : slots_)
        if (s.Name() == name) return &s;
    return nullptr;
}

bool MergeScreenPilot::Press(const Scene& scene, Finger& finger, const std::string& name) {
    Seen* seen = Find(name);
    const std::optional<Vector2> point = seen ? seen->Point(scene) : std::nullopt;
    // True means the press was sent; the release follows in the finger's next Step.
    return point && finger.Click(*point);
}

bool MergeScreenPilot::DragBetween(const Scene& scene, Finger& finger, const std::string& from,
                                   const std::string& to) {
    Seen* a = Find(from);
    Seen* b = Find(to);
    const std::optional<Vector2> p = a ? a->Point(scene) : std::nullopt;
    const std::optional<Vector2> q = b ? b->Point(scene) : std::nullopt;
    return p && q && finger.Drag(*p, *q, kDragSeconds);
}

}  // namespace ks::autoplay
