#pragma once
// StartButton: the button that begins the fight. One press raises the game manager's GameStart and
// hides the button; it sits on an object that carries a Button.
// Design notes:
// - The listener is added at creation and bound to this component. An object without a Button is an
//   authoring mistake: a warning names it and the component does nothing.

#include "engine/scene/Component.h"

namespace ks {

class StartButton final : public Component {
public:
    // Adds OnButtonPressed as the click listener of the Button on this object.
    void Awake() override;
    // Raises GameStart, then deactivates this object.
    void OnButtonPressed();
};

}  // namespace ks
