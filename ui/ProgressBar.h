#pragma once
// ProgressBar: a horizontal bar filled in steps, one per collected object, full once four fifths of the
// expected objects are in.
// Design notes:
// - The fill is the bar image's x scale (0 empty, 1 full), tweened over 0.5 s with an out-back ease under
//   this component's id; a new step first completes the running one, so the bar never lags behind.
// - Before its first frame it resets to empty, but only when the level list has created a level;
//   otherwise the bar stays as authored.
// - Nothing in the game collects objects yet: whatever counts as collected calls CollectableCollected.
// - totalCollectable 0 (or less) fills the bar at the first object.

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace ks {

class ProgressBar final : public Component {
public:
    // The bar; its horizontal scale is the fill.
    Ref<Image> progressBar;
    // The number of objects expected.
    int totalCollectable = 0;
    // The number collected so far.
    int collectedObjects = 0;

    // With a created level: collectedObjects = 0 and the bar tweens to empty.
    void Start() override;
    // One more object: completes the running fill, then fills to collected / (0.8 * total), at most 1.
    void CollectableCollected();

private:
    void SetProgress(float value);
};

}  // namespace ks
