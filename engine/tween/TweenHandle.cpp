/*
 * Turns calls on a handle into changes to the tween's slot or calls to its manager. Each method
 * first resolves the slot from the manager reference, slot index and generation, and does nothing
 * when that fails, so a stale or default handle needs no check by the caller. Simple settings are
 * written straight into the slot, while callbacks and the id go into the slot's Extra record.
 * Whatever needs other slots, the lists or the target is passed on to the manager by slot index.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace ks {

using detail::SequenceStep;
using detail::TweenKind;
using detail::TweenSlot;

TweenHandleBase::TweenHandleBase(TweenManager* manager, uint32_t slot, uint32_t generation)
    : manager_(manager), slot_(slot), generation_(generation) {}

// The generation must match the slot's current one. It changes when the tween ends, so a handle
// does not reach a later tween that reuses the same slot.
TweenSlot* TweenHandleBase::Slot() const {
    TweenManager* manager = manager_.Get();
    return manager ? manager->Resolve(slot_, generation_) : nullptr;
}

bool TweenHandleBase::IsActive() const {
    return Slot() != nullptr;
}

float TweenHandleBase::Elapsed() const {
    const TweenSlot* slot = Slot();
    return slot ? static_cast<float>(slot->elapsed) : 0.0f;
}

float TweenHandleBase::Duration() const {
    // A non-null Slot() also proves that manager_ is set, which is why the manager can be used
    // directly here and in the methods below.
    return Slot() ? manager_->DurationOf(slot_) : 0.0f;
}

void TweenHandleBase::Kill(bool complete) {
    if (Slot()) manager_->KillFromHandle(slot_, complete);
}

void TweenHandleBase::Complete(CompleteCallbacks callbacks) {
    if (Slot()) manager_->CompleteFromHandle(slot_, callbacks);
}

void TweenHandleBase::DoSetId(const TweenId& id) {
    if (Slot()) manager_->Extra(slot_).id = id;
}

void TweenHandleBase::DoSetDelay(float seconds) {
    TweenSlot* slot = Slot();
    if (!slot) return;
    // The delay has already run out by then, so a new one could no longer take effect.
    if (slot->Has(detail::kStarted)) {
        Log::Warning("Tween: SetDelay after the tween started does nothing");
        return;
    }
    slot->delay = seconds > 0.0f ? seconds : 0.0f;
}

void TweenHandleBase::DoSetUpdate(UpdateType type) {
    if (Slot()) manager_->SetUpdate(slot_, type);
}

// A tween has one link, so a second call replaces the first. The flag records that a link was
// given, since the reference alone reads as null both when never set and after the object's
// destruction.
void TweenHandleBase::DoSetLink(const Object& object) {
    TweenSlot* slot = Slot();
    if (!slot) return;
    slot->link.Reset(const_cast<Object*>(&object));
    slot->flags |= detail::kHasLink;
}

void TweenHandleBase::DoOnStart(TweenCallback callback) {
    if (Slot()) manager_->Extra(slot_).onStart = std::move(callback);
}

void TweenHandleBase::DoOnUpdate(TweenCallback callback) {
    TweenSlot* slot = Slot();
    if (!slot) return;
    // Assigning now would destroy the callable whose body is still running, together with its
    // captures.
    if (slot->Has(detail::kInUpdate)) {
        Log::Warning("Tween: OnUpdate cannot be replaced while it runs");
        return;
    }
    detail::TweenSlotExtra& extra = manager_->Extra(slot_);
    extra.onUpdate = std::move(callback);
    // kHasUpdate mirrors whether a callback is set; passing an empty one removes the callback and
    // clears the flag.
    if (extra.onUpdate)
        slot->flags |= detail::kHasUpdate;
    else
        slot->flags &= static_cast<uint16_t>(~detail::kHasUpdate);
}

void TweenHandleBase::DoOnComplete(TweenCallback callback) {
    if (Slot()) manager_->Extra(slot_).onComplete = std::move(callback);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenSlot* slot = Slot()) slot->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Slot()) manager_->SetRelative(slot_, relative);
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    TweenSlot* slot = Slot();
    if (!slot) return *this;
    // The duration is worked out from the speed at the start, so the flag must be set before then.
    // A distance of 6 with a duration argument of 3 gives 2 seconds.
    if (slot->Has(detail::kStarted)) {
        Log::Warning("Tween: SetSpeedBased after the tween started does nothing");
        return *this;
    }
    if (speedBased)
        slot->flags |= detail::kSpeedBased;
    else
        slot->flags &= static_cast<uint16_t>(~detail::kSpeedBased);
    return *this;
}

TweenHandle& TweenHandle::SetLookAhead(float fraction) {
    TweenSlot* slot = Slot();
    if (!slot) return *this;
    if (slot->kind != TweenKind::Path) {
        Log::Warning("Tween: SetLookAhead works only on path tweens");
        return *this;
    }
    // The lower bound keeps the point looked at ahead of the object; at 0 it would be the object's
    // own position and give no direction.
    slot->lookAhead = std::clamp(fraction, 0.0001f, 1.0f);
    slot->flags |= detail::kLookAhead;
    return *this;
}

// Three null pointers ask ApplyFrom to swap the ends: start at the target and return to the
// current value. The overloads below pass exactly one start value.
TweenHandle& TweenHandle::From() {
    if (Slot()) manager_->ApplyFrom(slot_, nullptr, nullptr, nullptr);
    return *this;
}

TweenHandle& TweenHandle::From(const Vector3& start) {
    if (Slot()) manager_->ApplyFrom(slot_, &start, nullptr, nullptr);
    return *this;
}

TweenHandle& TweenHandle::From(float start) {
    if (Slot()) manager_->ApplyFrom(slot_, nullptr, nullptr, &start);
    return *this;
}

TweenHandle& TweenHandle::From(const Quaternion& start) {
    if (Slot()) manager_->ApplyFrom(slot_, nullptr, &start, nullptr);
    return *this;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (Slot()) manager_->Append(slot_, tween);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Slot()) manager_->AppendStep(slot_, static_cast<int>(SequenceStep::Type::Interval), seconds, {});
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(TweenCallback callback) {
    if (Slot())
        manager_->AppendStep(slot_, static_cast<int>(SequenceStep::Type::Callback), 0.0f,
                             std::move(callback));
    return *this;
}

}  // namespace ks
