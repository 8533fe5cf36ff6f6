/*
 * Feeds the sorted steps of a script into Input, frame by frame. FeedInput either carries on the
 * click or drag held in `active_` or begins the steps that have come due; Begin fills `active_`
 * for those two actions, and Continue clears it at their release. A failure text set by Fail stops
 * the playing for good.
 */
#include "engine/runner/ScenarioPlayer.h"

#include "engine/input/Input.h"
#include "engine/input/ScreenPoints.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Time.h"

namespace ks {

namespace {
constexpr double kDue = 1e-7;  // a step at 1.0 s runs in the frame whose game time reaches 1.0
}

void ScenarioPlayer::FeedInput(Scene& scene) {
    if (Failed()) return;
    // Keys pressed in the last frame go up before new steps begin, so a key step holds its key for
    // one frame.
    for (Key key : keysToRelease_) Input::ReleaseKey(key);
    keysToRelease_.clear();
    const double now = Time::GameTimeExact();
    // Returns even when the action ends in this frame, so the next step waits one more: of a click
    // and a key both at 1.0, the press comes in frame n, the release in n+1 and the key in n+2.
    if (active_) {
        Continue(now);
        return;
    }
    // Several due steps can begin in one frame, until a click, a drag or a failure ends the loop.
    // `next_` moves on before Begin does its work, so no step is begun twice.
    while (next_ < scenario_.steps.size() && scenario_.steps[next_].at <= now + kDue && !active_ && !Failed())
        Begin(scene, scenario_.steps[next_++], now);
}

void ScenarioPlayer::Begin(Scene& scene, const ScenarioStep& step, double now) {
    switch (step.action) {
        case ScenarioAction::Click:
            if (auto p = PointOf(scene, step.target, step)) {
                Input::SetPointer(*p, true);
                active_ = Active{Phase::ClickRelease, *p, *p, now, 0};
            }
            return;
        case ScenarioAction::Press:
            if (auto p = PointOf(scene, step.target, step)) Input::SetPointer(*p, true);
            return;
        case ScenarioAction::Release:
            if (step.target.empty()) {
                Input::SetPointer(Input::MousePosition(), false);
            } else if (auto p = PointOf(scene, step.target, step)) {
                Input::SetPointer(*p, false);
            }
            return;
        case ScenarioAction::Pointer:
            if (step.pointerState == "move")
                Input::MovePointer(step.point);
            else
                Input::SetPointer(step.point, step.pointerState != "up");
            return;
        case ScenarioAction::Key: {
            if (step.key.size() != 1) {
                Fail(step, "a key is one character, like \"J\"");
                return;
            }
            Key key = KeyFromChar(step.key[0]);
            Input::PressKey(key);
            keysToRelease_.push_back(key);
            return;
        }
        case ScenarioAction::Drag: {
            // Both ends are looked up before the press, so a missing target leaves no press
            // behind. The points are fixed here; objects that move later do not change the path.
            auto from = PointOf(scene, step.from, step);
            if (!from) return;
            auto to = PointOf(scene, step.to, step);
            if (!to) return;
            Input::SetPointer(*from, true);
            active_ = Active{Phase::Dragging, *from, *to, now, step.seconds};
            return;
        }
    }
}

void ScenarioPlayer::Continue(double now) {
    Active& a = *active_;
    if (a.phase == Phase::ClickRelease) {
        Input::SetPointer(a.to, false);
        active_.reset();
        return;
    }
    // A drag begun at 2.0 for 0.5 s has t = 0.5 at 2.25, halfway along. A length of 0 gives 1 at
    // once, which also avoids dividing by zero.
    const double t = a.seconds <= 0 ? 1.0 : (now - a.start) / a.seconds;
    if (t >= 1.0 - kDue) {
        Input::SetPointer(a.to, false);  // the release lands over the target
        active_.reset();
        return;
    }
    Input::MovePointer(Vector2::LerpUnclamped(a.from, a.to, static_cast<float>(t)));
}

std::optional<Vector2> ScenarioPlayer::PointOf(Scene& scene, const std::string& name,
                                               const ScenarioStep& step) {
    GameObject* object = scene.Find(name);
    if (!object) {
        Fail(step, "no object named \"" + name + "\"");
        return std::nullopt;
    }
    std::optional<Vector2> point = ScreenPoints::Of(*object);
    if (!point) Fail(step, "\"" + name + "\" is not on screen");
    return point;
}

// Failed() tests this text for being non-empty, so setting it is what stops the player.
void ScenarioPlayer::Fail(const ScenarioStep& step, const std::string& why) {
    failure_ = "script " + step.Describe() + ": " + why;
    Log::Error(failure_);
}

}  // namespace ks
