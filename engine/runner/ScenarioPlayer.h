#pragma once
// ScenarioPlayer: plays a scenario's steps as the platform's input, at step 4 of each frame.
// Design notes:
// - It is an input source: the input system asks it for this frame's pointer and keys at step 4.
// - Steps run one after another: a click (press, then release the next frame) or a drag (press at `from`,
//   move frame by frame for `seconds`, release over `to`) holds back later steps until it is done.
// - Presses and releases go through the same dispatch as a finger: a named object only says where on the
//   screen to press (its widget's centre or its collider's projection); what lies nearest under that
//   point takes the press.
// - A step naming an object that is missing or off screen fails the run; the message names the step.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"
#include "engine/runner/Scenario.h"
#include "engine/runtime/Engine.h"

namespace ks {

class ScenarioPlayer final : public InputSource {
public:
    explicit ScenarioPlayer(Scenario scenario) : scenario_(std::move(scenario)) {}

    void FeedInput(Scene& scene) override;

    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    bool Finished() const { return next_ >= scenario_.steps.size() && !active_; }

private:
    enum class Phase { None, ClickRelease, Dragging };
    struct Active {
        Phase phase = Phase::None;
        Vector2 from, to;
        double start = 0, seconds = 0;
    };

    void Begin(Scene& scene, const ScenarioStep& step, double now);
    void Continue(double now);
    std::optional<Vector2> PointOf(Scene& scene, const std::string& name, const ScenarioStep& step);
    void Fail(const ScenarioStep& step, const std::string& why);

    Scenario scenario_;
    size_t next_ = 0;
    std::optional<Active> active_;
    std::vector<Key> keysToRelease_;
    std::string failure_;
};

}  // namespace ks
