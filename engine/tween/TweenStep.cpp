// TweenManager: starting, stepping, applying values and jumping to the end.
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/AlphaTarget.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace ks {

using detail::SequenceStep;
using detail::StepResult;
using detail::TweenKind;
using detail::TweenSlot;
using detail::TweenSlotExtra;
using detail::TweenState;

namespace {

// Exact at both ends, so a finished tween writes its end value bit for bit.
inline float Mix(float a, float b, float t) {
    // With a = 1e8 and b = 1, b - a rounds to -1e8 in float, so the formula at t = 1 would give 0;
    // the test returns 1. Values of t outside 0..1 extrapolate, so an overshooting ease carries
    // past the ends.
    return t == 1.0f ? b : a + (b - a) * t;
}
inline Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return t == 1.0f ? b : Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
// Both ends skip the slerp, so they return the stored quaternion unchanged. Between and beyond
// them the unclamped slerp lets an overshooting ease turn past the target.
inline Quaternion Mix(const Quaternion& a, const Quaternion& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Quaternion::SlerpUnclamped(a, b, t);
}

// The cast is unchecked. Callers choose it by slot.kind, so the kind has to agree with the
// target's real type.
inline Transform& AsTransform(Object* target) {
    return *static_cast<Transform*>(target);
}
inline AlphaTarget& AsAlphaTarget(Object* target) {
    return *static_cast<AlphaTarget*>(target);
}

// The cursor and the time spent in the step change together. If 1.5 s stayed in stepElapsed, a
// following 2 s interval would last only 0.5 s.
void NextStep(TweenSlotExtra& extra) {
    ++extra.cursor;
    extra.stepElapsed = 0.0;
}

// What a speed divides: metres, degrees or units between the start and the end.
float Distance(const TweenSlot& slot, const TweenSlotExtra& extra) {
    // Needs an absolute end value, so StartTween calls this after AddRelative, and for a path
    // after the curve is built. The default branch serves the kinds that keep one number in x.
    switch (slot.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale:
            return Vector3::Distance(slot.startV, slot.endV);
        case TweenKind::EulerRotation:
        case TweenKind::LocalEulerRotation:
            // Measures the raw angles, not the orientations: (0, 0, 0) to (0, 360, 0) is 360, a
            // full turn, although both ends face the same way.
            return (slot.endV - slot.startV).Magnitude();
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            return Quaternion::Angle(slot.startQ, slot.endQ);
        case TweenKind::Path:
            return extra.curve.Length();
        case TweenKind::Sequence:
            return 0.0f;
        default:
            return std::fabs(slot.endV.x - slot.startV.x);
    }
}

// Turns an end value given as an offset into an absolute one: start 3 and offset 2 give end 5. It
// overwrites the offset, so it must run once per tween, after the start value is known.
void AddRelative(TweenSlot& slot) {
    switch (slot.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale:
        case TweenKind::EulerRotation:
        case TweenKind::LocalEulerRotation:
            slot.endV = slot.startV + slot.endV;
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            // Quaternion products depend on order, so the offset has to stay on the left.
            // Normalizing removes the rounding error of the product.
            slot.endQ = (slot.endQ * slot.startQ).Normalized();
            break;
        case TweenKind::Path:
        case TweenKind::Sequence:
            break;
        default:
            slot.endV.x = slot.startV.x + slot.endV.x;
            break;
    }
}

}  // namespace

// False means the tween has to be killed, because its target or its linked object is gone. True
// with a null target means the tween was made without one, so callers must test the result and not
// the pointer.
bool TweenManager::ResolveTarget(const TweenSlot& slot, Object*& target) const {
    target = nullptr;
    if (slot.Has(detail::kHasTarget)) {
        target = slot.target.Get();
        if (!target) return false;
    }
    return !slot.Has(detail::kHasLink) || slot.link.Get() != nullptr;
}

// Writes just the part that the kind uses: v for vectors, v.x for single numbers, q for quaternion
// rotations. The rest of v and q keeps its old content.
void TweenManager::ReadCurrent(uint32_t index, Object* target, Vector3& v, Quaternion& q) {
    const TweenSlot& slot = Hot(index);
    switch (slot.kind) {
        case TweenKind::Position:
            v = AsTransform(target).Position();
            break;
        case TweenKind::LocalPosition:
            v = AsTransform(target).LocalPosition();
            break;
        case TweenKind::PositionAxis:
            v.x = AsTransform(target).Position()[slot.axis];
            break;
        case TweenKind::LocalPositionAxis:
            v.x = AsTransform(target).LocalPosition()[slot.axis];
            break;
        case TweenKind::Rotation:
            q = AsTransform(target).Rotation();
            break;
        case TweenKind::LocalRotation:
            q = AsTransform(target).LocalRotation();
            break;
        case TweenKind::EulerRotation:
            v = AsTransform(target).EulerAngles();
            break;
        case TweenKind::LocalEulerRotation:
            v = AsTransform(target).LocalEulerAngles();
            break;
        case TweenKind::Scale:
            v = AsTransform(target).LocalScale();
            break;
        case TweenKind::ScaleAxis:
            v.x = AsTransform(target).LocalScale()[slot.axis];
            break;
        case TweenKind::Alpha:
            v.x = AsAlphaTarget(target).Alpha();
            break;
        case TweenKind::Float: {
            TweenSlotExtra& extra = Extra(index);
            // Without a getter a float tween starts from 0.
            v.x = extra.getter ? extra.getter() : 0.0f;
            break;
        }
        case TweenKind::Path:
            v = AsTransform(target).Position();
            break;
        case TweenKind::Sequence:
            break;
    }
}

// Fixes the start, end and duration when the delay is over, so the tween begins from where the
// target is then. The order matters: the start value is read first, a relative end is added to it,
// and a speed is divided into the resulting distance. Returns false if the start callback ended
// the tween.
bool TweenManager::StartTween(uint32_t index, Object* target, bool runCallback) {
    TweenSlot& slot = Hot(index);
    const uint32_t generation = slot.generation;
    // Set before the callback below, so that jumping to the end from inside it does not start the
    // tween a second time.
    slot.flags |= detail::kStarted;
    TweenSlotExtra& extra = Extra(index);
    if (slot.kind == TweenKind::Path) {
        // Entry 0 is reserved for the position at the start and is overwritten here, so waypoints
        // must hold at least that entry before the start.
        extra.waypoints[0] = AsTransform(target).Position();
        extra.curve.Build(extra.waypoints, extra.pathType, extra.resolution);
    } else if (slot.kind != TweenKind::Sequence) {
        if (!slot.Has(detail::kStartFixed)) ReadCurrent(index, target, slot.startV, slot.startQ);
        if (slot.Has(detail::kRelative)) AddRelative(slot);
    }
    if (slot.Has(detail::kSpeedBased) && slot.kind != TweenKind::Sequence) {
        // Until this point duration holds the speed of a speed-based tween. A distance of 10 at
        // speed 4 becomes a duration of 2.5 s.
        const float speed = slot.duration;
        if (speed > 0.0f) {
            slot.duration = Distance(slot, extra) / speed;
        } else {
            Log::Warning("Tween: a speed-based tween needs a speed above 0; it ends at once");
            slot.duration = 0.0f;
        }
    }
    if (runCallback && extra.onStart) {
        // Moved to a local, so the callable outlives the slot's data if it kills its own tween
        // while running.
        TweenCallback callback = std::move(extra.onStart);
        callback();
        return Alive(index, generation);
    }
    return true;
}

// Writes the value for the eased progress e, which may lie outside 0..1 when the ease overshoots.
// It relies on the start and end values that StartTween settled.
void TweenManager::Apply(uint32_t index, Object* target, float e) {
    const TweenSlot& slot = Hot(index);
    switch (slot.kind) {
        case TweenKind::Position:
            AsTransform(target).SetPosition(Mix(slot.startV, slot.endV, e));
            break;
        case TweenKind::LocalPosition:
            AsTransform(target).SetLocalPosition(Mix(slot.startV, slot.endV, e));
            break;
        case TweenKind::PositionAxis: {
            Transform& t = AsTransform(target);
            // The vector is read afresh and one component replaced, so changes that other code or
            // tweens make to the other two axes survive.
            Vector3 p = t.Position();
            p[slot.axis] = Mix(slot.startV.x, slot.endV.x, e);
            t.SetPosition(p);
            break;
        }
        case TweenKind::LocalPositionAxis: {
            Transform& t = AsTransform(target);
            Vector3 p = t.LocalPosition();
            p[slot.axis] = Mix(slot.startV.x, slot.endV.x, e);
            t.SetLocalPosition(p);
            break;
        }
        case TweenKind::Rotation:
            AsTransform(target).SetRotation(Mix(slot.startQ, slot.endQ, e));
            break;
        case TweenKind::LocalRotation:
            AsTransform(target).SetLocalRotation(Mix(slot.startQ, slot.endQ, e));
            break;
        case TweenKind::EulerRotation:
            // Mixes the angles before building the quaternion, so 0 to 360 passes through 180 and
            // makes a full turn. Mixing two quaternions would lose that turn.
            AsTransform(target).SetRotation(Quaternion::Euler(Mix(slot.startV, slot.endV, e)));
            break;
        case TweenKind::LocalEulerRotation:
            AsTransform(target).SetLocalRotation(Quaternion::Euler(Mix(slot.startV, slot.endV, e)));
            break;
        case TweenKind::Scale:
            AsTransform(target).SetLocalScale(Mix(slot.startV, slot.endV, e));
            break;
        case TweenKind::ScaleAxis: {
            Transform& t = AsTransform(target);
            Vector3 s = t.LocalScale();
            s[slot.axis] = Mix(slot.startV.x, slot.endV.x, e);
            t.SetLocalScale(s);
            break;
        }
        case TweenKind::Alpha:
            AsAlphaTarget(target).SetAlpha(Mix(slot.startV.x, slot.endV.x, e));
            break;
        case TweenKind::Float: {
            TweenSlotExtra& extra = Extra(index);
            if (extra.setter) extra.setter(Mix(slot.startV.x, slot.endV.x, e));
            break;
        }
        case TweenKind::Path: {
            const PathCurve& curve = Extra(index).curve;
            if (curve.Empty()) break;
            Transform& t = AsTransform(target);
            const float length = curve.Length();
            // Overshoot is cut off here, unlike in the other kinds, so the position stays between
            // the ends of the curve.
            const float distance = std::clamp(e, 0.0f, 1.0f) * length;
            const Vector3 p = curve.PointAt(distance);
            t.SetPosition(p);
            if (slot.Has(detail::kLookAhead) && length > 0.0f) {
                // The look-ahead is a fraction of the whole length: 0.05 on a path of 20 looks 1
                // unit ahead. At the end this asks for 21, past the curve, hence the extended
                // lookup.
                const Vector3 ahead = curve.PointAtExtended(distance + slot.lookAhead * length);
                const Vector3 direction = ahead - p;
                // A direction shorter than about 1e-5 gives no usable heading, so the target keeps
                // its rotation.
                if (direction.SqrMagnitude() > 1e-10f)
                    t.SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
            }
            break;
        }
        case TweenKind::Sequence:
            break;
    }
}

// Adds dt to one tween and writes its value. Running means more time is needed; Finished means it
// completed and leftover holds the unused time; Ended means it was killed on the way, and the
// caller's leftover is not set.
StepResult TweenManager::Advance(uint32_t index, double dt, double& leftover) {
    TweenSlot& slot = Hot(index);
    const uint32_t generation = slot.generation;
    Object* target;
    if (!ResolveTarget(slot, target)) {
        KillSlot(index);
        return StepResult::Ended;
    }
    slot.elapsed += dt;
    if (!slot.Has(detail::kStarted)) {
        // The elapsed time includes the delay. The epsilon absorbs the rounding of many small
        // steps, which could otherwise postpone the start by one more step.
        if (slot.elapsed + detail::kTimeEpsilon < slot.delay) return StepResult::Running;
        if (!StartTween(index, target, true)) return StepResult::Ended;
        // The start callback may have destroyed the target.
        if (!ResolveTarget(slot, target)) {
            KillSlot(index);
            return StepResult::Ended;
        }
    }
    if (slot.kind == TweenKind::Sequence) {
        TweenSlotExtra& extra = Extra(index);
        // Passes on only time not yet given to the steps. With a delay of 0.4 and elapsed 0.5 the
        // first share is 0.1; at elapsed 0.6, with 0.1 already played, the next is 0.1 again.
        const double give = std::max(0.0, slot.elapsed - slot.delay - extra.played);
        extra.played += give;
        return AdvanceSequence(index, give, leftover);
    }
    const double position = slot.elapsed - slot.delay;
    // A zero duration counts as done, which also keeps the division below from dividing by zero.
    const bool done = position + detail::kTimeEpsilon >= slot.duration;
    const float t = done ? 1.0f : static_cast<float>(position / slot.duration);
    const float eased = ApplyEase(slot.ease, t);
    if (slot.kind == TweenKind::Position)  // the common case, without the call through Apply's switch
        AsTransform(target).SetPosition(Mix(slot.startV, slot.endV, eased));
    else
        Apply(index, target, eased);
    if (slot.Has(detail::kHasUpdate)) {
        slot.flags |= detail::kInUpdate;
        Extra(index).onUpdate();
        // The flag is cleared only while the generation still matches; after a kill the slot may
        // belong to another tween.
        if (!Alive(index, generation)) return StepResult::Ended;
        slot.flags &= static_cast<uint16_t>(~detail::kInUpdate);
    }
    if (!done) return StepResult::Running;
    // With delay 0.2, duration 1 and elapsed 1.3, the position is 1.1 and 0.1 is left for the next
    // step of a surrounding sequence.
    leftover = std::max(0.0, position - slot.duration);
    Finish(index, true);
    return StepResult::Finished;
}

// Spends dt along the timeline, through as many steps as it covers. With dt 1.0, an interval of
// 0.3 and a tween of 0.5 both end in one call and leave 0.2.
StepResult TweenManager::AdvanceSequence(uint32_t index, double dt, double& leftover) {
    const uint32_t generation = Hot(index).generation;
    TweenSlotExtra& extra = Extra(index);
    double remaining = dt;
    // The steps vector may grow while callbacks run, so a step is looked up again after each one.
    while (extra.cursor < extra.steps.size()) {
        SequenceStep& step = extra.steps[extra.cursor];
        if (step.type == SequenceStep::Type::Interval) {
            const double left = step.duration - extra.stepElapsed;
            if (remaining + detail::kTimeEpsilon < left) {
                extra.stepElapsed += remaining;
                remaining = 0.0;
                break;
            }
            remaining = std::max(0.0, remaining - left);
            NextStep(extra);
        } else if (step.type == SequenceStep::Type::Callback) {
            // The callback is taken out and the cursor moved before the call. The call may grow
            // the vector and invalidate step, and a jump to the end from inside it must not meet
            // this step again.
            TweenCallback callback = std::move(step.callback);
            NextStep(extra);
            if (callback) {
                callback();
                if (!Alive(index, generation)) return StepResult::Ended;
            }
        } else {
            const uint32_t child = step.slot;
            if (!Alive(child, step.generation)) {
                // A nested tween that was killed, or whose target is gone, leaves no time behind.
                NextStep(extra);
                continue;
            }
            double childLeftover = 0.0;
            // The child may itself be a sequence, so this can recurse. Its callbacks may kill this
            // sequence too, hence the check before extra is used again.
            const StepResult result = Advance(child, remaining, childLeftover);
            if (!Alive(index, generation)) return StepResult::Ended;
            if (result == StepResult::Running) {
                remaining = 0.0;
                break;
            }
            // After Ended, remaining is unchanged, so the next step receives all the time that the
            // child was offered.
            if (result == StepResult::Finished) remaining = childLeftover;
            NextStep(extra);
        }
    }
    TweenSlot& slot = Hot(index);
    if (slot.Has(detail::kHasUpdate)) {
        slot.flags |= detail::kInUpdate;
        extra.onUpdate();
        if (!Alive(index, generation)) return StepResult::Ended;
        slot.flags &= static_cast<uint16_t>(~detail::kInUpdate);
    }
    // Tested after the update callback, so steps appended there keep the sequence running.
    if (extra.cursor < extra.steps.size()) return StepResult::Running;
    leftover = remaining;
    Finish(index, true);
    return StepResult::Finished;
}

// The callback is moved out ahead of the kill, so it does not depend on the slot's data. With
// runCallback false it is not run.
void TweenManager::Finish(uint32_t index, bool runCallback) {
    TweenCallback callback;
    if (runCallback) callback = std::move(Extra(index).onComplete);
    // Dead before the completion runs: inside it the handle is no longer active and the id no longer
    // matches, so it may start a new tween with the same id.
    KillSlot(index);
    if (callback) callback();
}

// Ends a tween at once with its final values, skipping any remaining delay. A sequence plays its
// remaining steps in order and passes the jump on to its child tweens.
void TweenManager::JumpToEnd(uint32_t index, CompleteCallbacks callbacks) {
    TweenSlot& slot = Hot(index);
    const uint32_t generation = slot.generation;
    const bool own = callbacks != CompleteCallbacks::None;
    Object* target;
    if (!ResolveTarget(slot, target)) {
        KillSlot(index);
        return;
    }
    if (!slot.Has(detail::kStarted)) {
        // Even a jump needs the start: it resolves relative end values and builds the path curve
        // that Apply reads.
        if (!StartTween(index, target, own)) return;
        if (!ResolveTarget(slot, target)) {
            KillSlot(index);
            return;
        }
    }
    if (slot.kind == TweenKind::Sequence) {
        TweenSlotExtra& extra = Extra(index);
        // Own silences everything inside the sequence, so the children get None; All is handed
        // down unchanged to nested sequences.
        const CompleteCallbacks inner =
            callbacks == CompleteCallbacks::All ? CompleteCallbacks::All : CompleteCallbacks::None;
        while (extra.cursor < extra.steps.size()) {
            SequenceStep& step = extra.steps[extra.cursor];
            if (step.type == SequenceStep::Type::Callback) {
                TweenCallback callback = std::move(step.callback);
                NextStep(extra);
                if (inner == CompleteCallbacks::All && callback) {
                    callback();
                    if (!Alive(index, generation)) return;
                }
            } else if (step.type == SequenceStep::Type::Tween) {
                const uint32_t child = step.slot;
                const bool childAlive = Alive(child, step.generation);
                // Moves on before the child runs, since its callbacks may grow the steps or jump
                // this sequence again. The child's index and liveness were copied first for the
                // same reason.
                NextStep(extra);
                if (childAlive) JumpToEnd(child, inner);
                if (!Alive(index, generation)) return;
            } else {
                NextStep(extra);
            }
        }
    } else {
        // A delay of 0.5 and a duration of 2 give 2.5, the time a full run would have reached,
        // before the update callback can look at it.
        slot.elapsed = static_cast<double>(slot.delay) + slot.duration;
        Apply(index, target, 1.0f);
    }
    if (own && slot.Has(detail::kHasUpdate)) {
        slot.flags |= detail::kInUpdate;
        Extra(index).onUpdate();
        if (!Alive(index, generation)) return;
        slot.flags &= static_cast<uint16_t>(~detail::kInUpdate);
    }
    Finish(index, own);
}

// Sorts new tweens into the list of their clock. Entries whose generation is stale are dropped,
// and so are tweens with a parent, because their sequence advances them.
void TweenManager::DistributePending() {
    for (const Entry& e : pending_) {
        const TweenSlot* slot = Resolve(e.slot, e.generation);
        if (slot && slot->parent == 0) lists_[static_cast<int>(slot->update)].push_back(e);
    }
    pending_.clear();
}

void TweenManager::Step(UpdateType type, float dt) {
    const int t = static_cast<int>(type);
    // Negative and NaN times become 0, so elapsed time does not run backwards. Tweens are still
    // visited with a step of 0.
    const double step = dt > 0.0f ? dt : 0.0;
    ++depth_;
    DistributePending();
    // Walks the entries that were listed when the step began and compacts the list in place; nothing is
    // added to this list while it is walked (new tweens wait in pending_, moved ones go to the other list).
    const size_t n = lists_[t].size();
    size_t kept = 0;
    for (size_t r = 0; r < n; ++r) {
        // A copy, because callbacks run during Advance and the compaction writes into the same
        // list.
        const Entry e = lists_[t][r];
        const TweenSlot& slot = Hot(e.slot);
        // Skipping an entry without copying it forward is what removes it from the list.
        if (slot.generation != e.generation || slot.state != TweenState::Alive || slot.parent != 0) continue;
        if (slot.update != type) {
            lists_[1 - t].push_back(e);
            continue;
        }
        double leftover = 0.0;
        // Survivors move down over the gaps: if B of A, B, C finishes, C goes to index 1 and kept
        // ends at 2, so the erase below removes index 2.
        if (Advance(e.slot, step, leftover) == StepResult::Running) lists_[t][kept++] = e;
    }
    std::vector<Entry>& list = lists_[t];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
               list.begin() + static_cast<std::ptrdiff_t>(n));
    --depth_;
    // Comes after the depth is lowered, when this walk no longer reads any slot.
    FlushReleases();
}

}  // namespace ks
