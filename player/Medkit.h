#pragma once
// Medkit: the medkit button and its count.
// Design notes:
// - At creation it shows the count and listens to the button on its own object. Every press takes one
//   from the count, shows it and raises the hub's MedkitUsed (the player heals to full). A press at 0
//   is not refused: the count goes negative and the player still heals.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace ks {

class Medkit : public Component {
public:
    Ref<Text> medkitCountText;
    int32_t medkitCount = 5;

    void Awake() override;
    // Click handler of the button.
    void OnMedkitUsed();

private:
    void ShowCount() const;
};

}  // namespace ks
