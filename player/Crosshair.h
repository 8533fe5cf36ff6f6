#pragma once
// Crosshair: turns red while the player's view rests on something that can be shot.
// Design notes:
// - At creation it collects the images below its own object (inactive ones too, not its own) and
//   subscribes to the hub's CrossOnEnemy, which the player raises only when the answer changes.
// - The images are weak handles; a destroyed one is skipped.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace ks {

class Crosshair : public Component {
public:
    std::vector<Ref<Image>> images;

    void Awake() override;
    // Handler of CrossOnEnemy.
    void CrossOnEnemy(bool onEnemy);
};

}  // namespace ks
