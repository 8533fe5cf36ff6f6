#pragma once
// MergePanel: the merge screen's panel with its three info labels and the start button.
// Design notes:
// - At creation the labels get their fixed texts and the start button gets OnStartLevel as a listener
//   (bound to this component).
// - OnStartLevel hides the panel's own object first, then raises StartLevel: the level hands the player
//   its route, the equip slots announce the gun and outfit. Everything of the merge screen that must not
//   stay on screen or take presses during the fight lies below this object.
// - The panel stays hidden for the rest of the scene; the next load brings it back.

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ks {

class CharacterVisual;

class MergePanel final : public Component {
public:
    Ref<Button> startLevelButton;
    // The preview; nothing reads it here.
    Ref<ks::CharacterVisual> characterVisual;
    Ref<Text> damageInfoText;
    Ref<Text> fireRateInfoText;
    Ref<Text> healthInfoText;

    void Awake() override;
    // The start button's click handler.
    void OnStartLevel();
};

}  // namespace ks
