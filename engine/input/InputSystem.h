#pragma once
// InputSystem: step 4 of the frame. Input sources feed the pointer and keys, the frame's input is taken,
// and pointer presses and releases are dispatched to widgets and colliders.
// Design notes:
// - The program adds one InputSystem to the engine (engine.AddSystem). Platforms either register as an
//   InputSource (fed at step 4, in the order added) or write Input between frames; both are seen in the
//   same frame.
// - Constructing the system resets Input: a new session starts with the pointer up and no key held.
// - Neither the system nor its sources are owned; remove them before they die.

#include <vector>

#include "engine/input/PointerDispatcher.h"
#include "engine/runtime/Engine.h"

namespace ks {

// A platform that writes Input at step 4 (a scenario script, the autoplay bot, a window).
class InputSource {
public:
    virtual ~InputSource() = default;
    // Writes this frame's pointer and keys through Input's platform functions.
    virtual void FeedInput(Scene& scene) = 0;
};

class InputSystem final : public EngineSystem {
public:
    InputSystem();

    // Sources feed in the order added; adding one twice is a no-op.
    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

    void OnInput(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    PointerDispatcher& Dispatcher() { return dispatcher_; }

private:
    std::vector<InputSource*> sources_;
    PointerDispatcher dispatcher_;
};

}  // namespace ks
