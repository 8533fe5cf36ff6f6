#pragma once
// Handles to running tweens and sequences, with the chainable settings used right after creation:
//   Tween::Move(transform, target, 0.3f).SetEase(Ease::Linear).SetId(*this).OnComplete([this] { ... });
// Design notes:
// - A handle is a weak reference: the manager, a slot and the slot's generation. Once the tween has ended
//   (completed, killed, or its target destroyed) or its scene is gone, every call on the handle does nothing
//   and IsActive() is false. Keeping a handle past the tween's end is safe.
// - Settings that shape the start (delay, relative, speed-based, From) take effect when the tween starts,
//   so give them before its first step; ease, id and callbacks may change at any time.
// - Callbacks run on the main thread from the tween step. Killing or starting tweens inside them is safe.
//   A callback must not replace itself while it runs (OnUpdate from inside OnUpdate is refused).

#include <cstdint>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTypes.h"

namespace ks {

class TweenManager;
namespace detail {
struct TweenSlot;
}

// What every handle can do, whatever it refers to.
class TweenHandleBase {
public:
    // True while the tween is waiting for its delay or running.
    bool IsActive() const;
    // Seconds since the tween began, its delay included; 0 once it has ended.
    float Elapsed() const;
    // Seconds from the start to the end, without the delay (a sequence: the sum of its known steps);
    // a speed-based tween knows it only once it has started, and reports -1 before.
    float Duration() const;
    // Stops the tween; with complete it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    // Jumps to the end and runs the chosen callbacks, then ends the tween.
    void Complete(CompleteCallbacks callbacks = CompleteCallbacks::Own);

protected:
    TweenHandleBase() = default;
    TweenHandleBase(TweenManager* manager, uint32_t slot, uint32_t generation);
    detail::TweenSlot* Slot() const;

    void DoSetId(const TweenId& id);
    void DoSetDelay(float seconds);
    void DoSetUpdate(UpdateType type);
    void DoSetLink(const Object& object);
    void DoOnStart(TweenCallback callback);
    void DoOnUpdate(TweenCallback callback);
    void DoOnComplete(TweenCallback callback);

    friend class TweenManager;
    Ref<TweenManager> manager_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// The settings shared by tweens and sequences, returning the handle for chaining.
template <class Self>
class TweenSettings : public TweenHandleBase {
public:
    // Tags the tween for Kill, Complete and IsTweening by id.
    Self& SetId(const TweenId& id) {
        DoSetId(id);
        return Me();
    }
    // Seconds to wait before the tween starts.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // Per frame (the default) or per physics step. A tween inside a sequence follows its sequence.
    Self& SetUpdate(UpdateType type) {
        DoSetUpdate(type);
        return Me();
    }
    // Also ends the tween quietly (no callbacks) once this object is destroyed, like the target does.
    Self& SetLink(const Object& object) {
        DoSetLink(object);
        return Me();
    }
    // Runs when the tween really starts, after its delay, once its start value is read.
    Self& OnStart(TweenCallback callback) {
        DoOnStart(std::move(callback));
        return Me();
    }
    // Runs after each step has written the new value.
    Self& OnUpdate(TweenCallback callback) {
        DoOnUpdate(std::move(callback));
        return Me();
    }
    // Runs when the tween reaches its end (or is completed); never when it is killed.
    Self& OnComplete(TweenCallback callback) {
        DoOnComplete(std::move(callback));
        return Me();
    }

protected:
    TweenSettings() = default;
    TweenSettings(TweenManager* manager, uint32_t slot, uint32_t generation)
        : TweenHandleBase(manager, slot, generation) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// A tween of one value: a position, rotation, scale, alpha, float or path.
class TweenHandle : public TweenSettings<TweenHandle> {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // The target becomes an offset added to the value read when the tween starts.
    TweenHandle& SetRelative(bool relative = true);
    // The duration argument is a speed instead (metres per second; degrees per second for rotations,
    // units per second for scales, alpha and floats); the duration becomes the distance over the speed.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    // Path tweens: the object turns to look at the point this fraction of the path's length ahead.
    TweenHandle& SetLookAhead(float fraction);
    // From the given target to the current value: the target is applied at once and the tween goes back
    // to the value the object has now. Reads SetRelative given before it (then the start is current +
    // target).
    TweenHandle& From();
    // From this start value (applied at once) to the target. A float start sets every axis of a vector
    // tween (a uniform scale); a Vector3 start of a rotation tween is Euler angles.
    TweenHandle& From(const Vector3& start);
    TweenHandle& From(float start);
    TweenHandle& From(const Quaternion& start);

private:
    friend class TweenManager;
    friend class SequenceHandle;
    TweenHandle(TweenManager* manager, uint32_t slot, uint32_t generation)
        : TweenSettings(manager, slot, generation) {}
};

// A timeline of tweens, intervals and callbacks played one after another.
class SequenceHandle : public TweenSettings<SequenceHandle> {
public:
    SequenceHandle() = default;

    // Plays this tween after the steps before it. The tween must not have started or be in another
    // sequence; it is driven by the sequence from now on (and is no longer found by Kill or Complete by id).
    SequenceHandle& Append(const TweenHandle& tween);
    // Waits this many seconds after the steps before it.
    SequenceHandle& AppendInterval(float seconds);
    // Calls this when the steps before it are done.
    SequenceHandle& AppendCallback(TweenCallback callback);

private:
    friend class TweenManager;
    SequenceHandle(TweenManager* manager, uint32_t slot, uint32_t generation)
        : TweenSettings(manager, slot, generation) {}
};

}  // namespace ks
