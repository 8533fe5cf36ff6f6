#pragma once
// SettingsPanel: the settings panel's own closing. Its close button shrinks the panel to nothing with an
// in-back ease (a small pull back first) over 0.175 s and then hides it. Opening is the screen manager's
// (CanvasManager); both tween the panel's scale under the panel object's id, so whichever starts last
// replaces the other.

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace ks {

class SettingsPanel final : public Component {
public:
    // Closes the panel.
    Ref<Button> closeButton;

    // Adds the close step as the click listener of closeButton.
    void Awake() override;
    // Shrinks the panel from 1 to 0 and deactivates it when done.
    void Close();
};

}  // namespace ks
