// TweenManager: storage, creation and control by id. Stepping lives in TweenStep.cpp.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/AlphaTarget.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSlot.h"

namespace ks {

using detail::SequenceStep;
using detail::TweenKind;
using detail::TweenSlot;
using detail::TweenSlotExtra;
using detail::TweenState;

namespace {

// The test is written so that NaN, which fails every comparison, becomes 0 just like a negative
// value.
float NonNegative(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

bool ValidAxis(int axis, const char* what) {
    if (axis >= 0 && axis <= 2) return true;
    Log::Error(std::string("Tween: ") + what + " needs axis 0, 1 or 2, got " + std::to_string(axis));
    return false;
}

// Room that a fresh path or sequence starts with, enough for the paths and sequences of a fight.
constexpr size_t kPathPoints = 16;
// Only the size of the reserved storage depends on this; a path with a finer resolution still
// works but has to grow its curve.
constexpr int kPathResolution = 10;
constexpr size_t kSequenceSteps = 8;
// Paths and sequences made ready with the manager (when a scene starts tweening), so that the first
// ones of a fight find storage waiting.
constexpr size_t kReadyPaths = 8;
constexpr size_t kReadySequences = 8;

// The extra point is for the object's own position, which Path puts before the given ones. With 16
// given points that makes 17 waypoints and 16 segments, so a curve at resolution 10 holds 16 * 10
// + 1 = 161 cuts.
detail::PathStorage FreshPath() {
    detail::PathStorage storage;
    storage.waypoints.reserve(kPathPoints + 1);
    storage.curve.Reserve(kPathPoints + 1, kPathResolution);
    return storage;
}
}  // namespace

// The spare lists get room for 32 entries each but only 8 are filled. The rest is for storage
// handed back later by slots that had to make their own, so that returning it does not allocate.
TweenManager::TweenManager(Scene& scene) : scene_(&scene) {
    sparePaths_.reserve(4 * kReadyPaths);
    spareSteps_.reserve(4 * kReadySequences);
    for (size_t i = 0; i < kReadyPaths; ++i) sparePaths_.push_back(FreshPath());
    for (size_t i = 0; i < kReadySequences; ++i) {
        spareSteps_.emplace_back();
        spareSteps_.back().reserve(kSequenceSteps);
    }
}

// Defined here because deleting the chunks held by unique_ptr needs the complete chunk type.
TweenManager::~TweenManager() = default;

// --- storage ---

uint32_t TweenManager::Allocate(TweenKind kind, Object* target, float duration) {
    uint32_t index;
    // The slot released last is reused first. Its generation was already raised when the old tween
    // was killed, so handles to that tween stay invalid.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // The mask finds multiples of the chunk size, which works only while that size is a power
        // of two. With a size of 64, for instance, slots 0, 64 and 128 would each open a new
        // chunk. Chunks are held by pointer, so growing chunks_ does not move the slots in
        // existing ones.
        if ((slotCount_ & (detail::kChunkSize - 1)) == 0) {
            chunks_.push_back(std::make_unique<detail::TweenChunk>());
            // Room for an entry per slot in every list of slots, so that starting, stepping and releasing
            // tweens allocates nothing until the next chunk.
            const size_t room = chunks_.size() * detail::kChunkSize;
            freeSlots_.reserve(room);
            releaseQueue_.reserve(room);
            pending_.reserve(room);
            for (std::vector<Entry>& list : lists_) list.reserve(room);
        }
        index = slotCount_++;
    }
    // Resets the slot itself but not its Extra record. That relies on Release having emptied the
    // callbacks, id, waypoints and steps of a reused slot.
    TweenSlot& slot = Hot(index);
    slot.state = TweenState::Alive;
    slot.kind = kind;
    slot.ease = kDefaultEase;
    slot.update = UpdateType::Frame;
    slot.flags = 0;
    slot.axis = 0;
    slot.parent = 0;
    slot.delay = 0.0f;
    slot.duration = NonNegative(duration);
    slot.lookAhead = 0.0f;
    slot.elapsed = 0.0;
    slot.startV = slot.endV = Vector3::Zero();
    slot.startQ = slot.endQ = Quaternion::Identity();
    if (target) {
        slot.target.Reset(target);
        // Tells a tween whose target has been destroyed from one that never had a target, such as
        // a float or a sequence; the reference is null in both cases.
        slot.flags |= detail::kHasTarget;
    }
    // New tweens wait in pending_ rather than in a step list. The entry carries the generation, so
    // it stops resolving if the tween is killed before it is stepped.
    pending_.push_back({index, slot.generation});
    return index;
}

TweenHandle TweenManager::Handle(uint32_t index) {
    return TweenHandle(this, index, Hot(index).generation);
}

// Ends a tween without callbacks and queues its slot. Nothing is cleared here, because the caller
// may be inside one of this tween's own callbacks; the clearing waits for FlushReleases.
void TweenManager::KillSlot(uint32_t index) {
    TweenSlot& slot = Hot(index);
    // Makes a second kill harmless: a slot is queued for release once, so it cannot enter the free
    // list twice.
    if (slot.state != TweenState::Alive) return;
    slot.state = TweenState::Dead;
    // Raising the generation at once cuts off every handle, list entry and sequence step that
    // refers to this tween. On wrap-around 0 is skipped, since that is the generation of a default
    // handle.
    if (++slot.generation == 0) slot.generation = 1;
    // A sequence takes its children with it, nested sequences included. The generation check skips
    // children that ended earlier and whose slots may now belong to other tweens.
    if (slot.kind == TweenKind::Sequence) {
        for (const SequenceStep& step : Extra(index).steps)
            if (step.type == SequenceStep::Type::Tween && Alive(step.slot, step.generation))
                KillSlot(step.slot);
    }
    releaseQueue_.push_back(index);
}

// Returns a dead slot to the free list with its references, callbacks and captures dropped. The
// slot is offered for reuse last, so a tween started by the destructor of a capture cannot be
// given a slot that is only half cleared.
void TweenManager::Release(uint32_t index) {
    TweenSlot& slot = Hot(index);
    slot.state = TweenState::Free;
    slot.target.Reset();
    slot.link.Reset();
    TweenSlotExtra& extra = Extra(index);
    extra.id = TweenId();
    extra.onStart.Reset();
    extra.onUpdate.Reset();
    extra.onComplete.Reset();
    extra.getter.Reset();
    extra.setter.Reset();
    KeepSpares(extra);
    extra.cursor = 0;
    extra.stepElapsed = 0.0;
    extra.played = 0.0;
    freeSlots_.push_back(index);
}

void TweenManager::TakeSparePath(TweenSlotExtra& extra) {
    // Non-zero capacity means that the slot already owns path storage. FreshPath always reserves,
    // so storage taken from the spares passes this test too.
    if (extra.waypoints.capacity() > 0) return;
    // With no spare left, a new one is made and taken out again below, so both cases share the
    // same moves.
    if (sparePaths_.empty()) sparePaths_.push_back(FreshPath());
    extra.waypoints = std::move(sparePaths_.back().waypoints);
    extra.curve = std::move(sparePaths_.back().curve);
    sparePaths_.pop_back();
}

void TweenManager::TakeSpareSteps(TweenSlotExtra& extra) {
    if (extra.steps.capacity() > 0) return;
    if (spareSteps_.empty()) {
        extra.steps.reserve(kSequenceSteps);
        return;
    }
    extra.steps = std::move(spareSteps_.back());
    spareSteps_.pop_back();
}

// Moves path and step storage from an ending tween back to the spare lists, so that it serves the
// next path or sequence whichever slot that one gets.
void TweenManager::KeepSpares(TweenSlotExtra& extra) {
    extra.waypoints.clear();
    extra.curve.Clear();
    if (extra.waypoints.capacity() > 0) {
        sparePaths_.push_back({std::move(extra.waypoints), std::move(extra.curve)});
        // A moved-from vector is valid but in an unspecified state. Assigning a new one makes sure
        // the capacity is 0, which the Take functions read as having no storage.
        extra.waypoints = std::vector<Vector3>();
        extra.curve = PathCurve();
    }
    // Clearing destroys the callbacks held by the steps but keeps the capacity, which is the part
    // worth saving.
    extra.steps.clear();
    if (extra.steps.capacity() > 0) {
        spareSteps_.push_back(std::move(extra.steps));
        extra.steps = std::vector<SequenceStep>();
    }
}

void TweenManager::FlushReleases() {
    // Above 0 a step or completion is still on the call stack and may be using a killed slot. The
    // queue then waits until the outermost call has brought depth_ back to 0 and flushes.
    if (depth_ != 0) return;
    // Index loop: a destroyed capture could, in principle, end more tweens while we release.
    for (size_t i = 0; i < releaseQueue_.size(); ++i) Release(releaseQueue_[i]);
    releaseQueue_.clear();
}

// --- creation ---

TweenHandle TweenManager::TransformTween(TweenKind kind, Transform& transform, float duration) {
    return Handle(Allocate(kind, &transform, duration));
}

// Only the end value is stored at creation. The start is read when the tween starts, so movement
// during a delay is taken into account.
TweenHandle TweenManager::Move(Transform& transform, const Vector3& target, float duration) {
    TweenHandle h = TransformTween(TweenKind::Position, transform, duration);
    Hot(h.slot_).endV = target;
    return h;
}

TweenHandle TweenManager::AxisTween(TweenKind kind, const char* what, Transform& transform, int axis,
                                    float target, float duration) {
    // Checked before a slot is taken, so a wrong axis leaves nothing behind and yields an empty
    // handle.
    if (!ValidAxis(axis, what)) return {};
    TweenHandle h = TransformTween(kind, transform, duration);
    Hot(h.slot_).axis = static_cast<uint8_t>(axis);
    // Single values live in x whichever axis they drive. A MoveY to 5 stores axis 1 and endV (5,
    // 0, 0), not (0, 5, 0).
    Hot(h.slot_).endV.x = target;
    return h;
}

TweenHandle TweenManager::MoveAxis(Transform& transform, int axis, float target, float duration) {
    return AxisTween(TweenKind::PositionAxis, "MoveAxis", transform, axis, target, duration);
}

TweenHandle TweenManager::LocalMove(Transform& transform, const Vector3& target, float duration) {
    TweenHandle h = TransformTween(TweenKind::LocalPosition, transform, duration);
    Hot(h.slot_).endV = target;
    return h;
}

TweenHandle TweenManager::LocalMoveAxis(Transform& transform, int axis, float target, float duration) {
    return AxisTween(TweenKind::LocalPositionAxis, "LocalMoveAxis", transform, axis, target, duration);
}

// Shortest mode interpolates between orientations, the other modes between angles. For the
// shortest way the angles are kept in endV as well, because SetRelative may still switch the tween
// to the angle kind and then needs them; kEulerTarget marks that this is possible.
TweenHandle TweenManager::EulerTween(TweenKind shortestKind, TweenKind eulerKind, Transform& transform,
                                     const Vector3& euler, float duration, RotateMode mode) {
    const bool shortest = mode == RotateMode::Shortest;
    TweenHandle h = TransformTween(shortest ? shortestKind : eulerKind, transform, duration);
    TweenSlot& slot = Hot(h.slot_);
    slot.endV = euler;
    if (shortest) {
        slot.endQ = Quaternion::Euler(euler);
        slot.flags |= detail::kEulerTarget;
    }
    return h;
}

TweenHandle TweenManager::Rotate(Transform& transform, const Vector3& euler, float duration,
                                 RotateMode mode) {
    return EulerTween(TweenKind::Rotation, TweenKind::EulerRotation, transform, euler, duration, mode);
}

TweenHandle TweenManager::LocalRotate(Transform& transform, const Vector3& euler, float duration,
                                      RotateMode mode) {
    return EulerTween(TweenKind::LocalRotation, TweenKind::LocalEulerRotation, transform, euler, duration,
                      mode);
}

// Does not set kEulerTarget, as there are no angles to fall back on; made relative, this tween
// keeps its kind and treats the quaternion as a turn.
TweenHandle TweenManager::Rotate(Transform& transform, const Quaternion& target, float duration) {
    TweenHandle h = TransformTween(TweenKind::Rotation, transform, duration);
    Hot(h.slot_).endQ = target;
    return h;
}

TweenHandle TweenManager::LocalRotate(Transform& transform, const Quaternion& target, float duration) {
    TweenHandle h = TransformTween(TweenKind::LocalRotation, transform, duration);
    Hot(h.slot_).endQ = target;
    return h;
}

TweenHandle TweenManager::Scale(Transform& transform, const Vector3& target, float duration) {
    TweenHandle h = TransformTween(TweenKind::Scale, transform, duration);
    Hot(h.slot_).endV = target;
    return h;
}

TweenHandle TweenManager::ScaleAxis(Transform& transform, int axis, float target, float duration) {
    return AxisTween(TweenKind::ScaleAxis, "ScaleAxis", transform, axis, target, duration);
}

TweenHandle TweenManager::Fade(AlphaTarget& target, float alpha, float duration) {
    const uint32_t index = Allocate(TweenKind::Alpha, &target, duration);
    Hot(index).endV.x = alpha;
    return Handle(index);
}

TweenHandle TweenManager::To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float target,
                             float duration) {
    // The start is read through the getter and each step is written through the setter, so one
    // without the other is refused before a slot is taken.
    if (!getter || !setter) {
        Log::Error("Tween: To needs both a getter and a setter");
        return {};
    }
    const uint32_t index = Allocate(TweenKind::Float, nullptr, duration);
    Hot(index).endV.x = target;
    Extra(index).getter = std::move(getter);
    Extra(index).setter = std::move(setter);
    return Handle(index);
}

TweenHandle TweenManager::Float(float from, float to, float duration, InlineFunction<void(float)> setter) {
    if (!setter) {
        Log::Error("Tween: Float needs a setter");
        return {};
    }
    const uint32_t index = Allocate(TweenKind::Float, nullptr, duration);
    TweenSlot& slot = Hot(index);
    slot.startV.x = from;
    slot.endV.x = to;
    // The start is given here and must not be read later, as there is no getter to read it from.
    // For the same reason ApplyFrom refuses From() without a value on such a tween.
    slot.flags |= detail::kStartFixed;
    Extra(index).setter = std::move(setter);
    return Handle(index);
}

// Copies the points, so the caller's span only has to live for this call. The curve is not built
// yet, because its first point is not known until the start.
TweenHandle TweenManager::Path(Transform& transform, std::span<const Vector3> points, float duration,
                               PathType type, int resolution) {
    const uint32_t index = Allocate(TweenKind::Path, &transform, duration);
    TweenSlotExtra& extra = Extra(index);
    TakeSparePath(extra);
    // Element 0 is where the object stands; it is filled in when the tween starts.
    extra.waypoints.push_back(Vector3::Zero());
    extra.waypoints.insert(extra.waypoints.end(), points.begin(), points.end());
    extra.pathType = type;
    extra.resolution = std::max(1, resolution);
    // With no points the waypoints hold just the placeholder and endV stays zero.
    if (!points.empty()) Hot(index).endV = points.back();
    return Handle(index);
}

SequenceHandle TweenManager::Sequence() {
    // The slot's own duration stays 0; DurationOf adds up the steps each time it is asked.
    const uint32_t index = Allocate(TweenKind::Sequence, nullptr, 0.0f);
    TakeSpareSteps(Extra(index));
    return SequenceHandle(this, index, Hot(index).generation);
}

// --- control by id ---

template <class Visit>
void TweenManager::ForEachTopLevel(Visit&& visit) {
    // Each live top-level tween has exactly one valid entry, in pending_ or in one step list. Index loops
    // with the lengths of the start: callbacks run by `visit` may add tweens, which are not visited.
    std::vector<Entry>* lists[3] = {&pending_, &lists_[0], &lists_[1]};
    for (std::vector<Entry>* list : lists) {
        const size_t n = list->size();
        for (size_t i = 0; i < n; ++i) {
            // Copied rather than referenced: a callback run by visit may start a tween, and if the
            // list grows its entries move.
            const Entry e = (*list)[i];
            const TweenSlot* slot = Resolve(e.slot, e.generation);
            // Children of a sequence are skipped, so control by id and the counts see the sequence
            // as one tween.
            if (slot && slot->parent == 0) visit(e.slot);
        }
    }
}

// Killing runs no tween callbacks, so unlike Complete this does not raise depth_. Called from
// inside a callback, the flush at the end does nothing and the outer call releases the slots.
int TweenManager::Kill(const TweenId& id, bool complete) {
    if (complete) return Complete(id, CompleteCallbacks::Own);
    // Tweens without a tag all carry the empty id, so without this test an empty id would match
    // every one of them.
    if (id.IsNone()) return 0;
    int count = 0;
    ForEachTopLevel([&](uint32_t index) {
        if (Extra(index).id == id) {
            KillSlot(index);
            ++count;
        }
    });
    FlushReleases();
    return count;
}

int TweenManager::Complete(const TweenId& id, CompleteCallbacks callbacks) {
    if (id.IsNone()) return 0;
    int count = 0;
    // Completion runs callbacks that may kill tweens, including the one being completed. The
    // raised depth stops their nested flushes from releasing and reusing a slot that JumpToEnd is
    // still working on.
    ++depth_;
    ForEachTopLevel([&](uint32_t index) {
        if (Extra(index).id == id) {
            JumpToEnd(index, callbacks);
            ++count;
        }
    });
    --depth_;
    FlushReleases();
    return count;
}

// Needs no id check, so untagged tweens are completed as well. A callback that starts a new tween
// does not prolong the loop, as the new one is not visited.
int TweenManager::CompleteAll(CompleteCallbacks callbacks) {
    int count = 0;
    ++depth_;
    ForEachTopLevel([&](uint32_t index) {
        JumpToEnd(index, callbacks);
        ++count;
    });
    --depth_;
    FlushReleases();
    return count;
}

// Children end through their sequence but are not counted: a sequence of three tweens adds 1 to
// the result.
int TweenManager::KillAll() {
    int count = 0;
    ForEachTopLevel([&](uint32_t index) {
        KillSlot(index);
        ++count;
    });
    FlushReleases();
    return count;
}

// Searches pending_ too, so a tween is found from the moment it is created, and also during its
// delay. The id of a sequence's child is not found.
bool TweenManager::IsTweening(const TweenId& id) const {
    if (id.IsNone()) return false;
    const std::vector<Entry>* lists[3] = {&pending_, &lists_[0], &lists_[1]};
    for (const std::vector<Entry>* list : lists)
        for (const Entry& e : *list)
            if (const TweenSlot* slot = Resolve(e.slot, e.generation);
                slot && slot->parent == 0 && Extra(e.slot).id == id)
                return true;
    return false;
}

// Entries of killed tweens can still be in the lists; they no longer resolve and so are left out.
size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    const std::vector<Entry>* lists[3] = {&pending_, &lists_[0], &lists_[1]};
    for (const std::vector<Entry>* list : lists)
        for (const Entry& e : *list)
            if (const TweenSlot* slot = Resolve(e.slot, e.generation); slot && slot->parent == 0) ++count;
    return count;
}

// --- used by the handles ---

void TweenManager::SetUpdate(uint32_t index, UpdateType type) {
    TweenSlot& slot = Hot(index);
    if (slot.update == type) return;
    const UpdateType old = slot.update;
    slot.update = type;
    // The new clock is already stored at this point, so whoever moves the entry later reads the
    // right one.
    if (slot.parent != 0 || depth_ != 0)
        return;  // nested: follows its sequence; in a step: moved by the step
    // Between steps, move a listed tween at once so that it does not miss the next step of its new clock.
    std::vector<Entry>& from = lists_[static_cast<int>(old)];
    // A tween still in pending_ is in neither step list, so the loop finds nothing and the stored
    // clock is enough. The generation is compared because an old entry of an earlier tween in the
    // same slot may still be listed.
    for (size_t i = from.size(); i-- > 0;) {
        if (from[i].slot == index && from[i].generation == slot.generation) {
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
            lists_[static_cast<int>(type)].push_back({index, slot.generation});
            return;
        }
    }
}

// Must come before From() without a value, which reads the flag, works out an absolute start and
// end from it and then clears it.
void TweenManager::SetRelative(uint32_t index, bool relative) {
    TweenSlot& slot = Hot(index);
    if (slot.Has(detail::kStarted)) {
        Log::Warning("Tween: SetRelative after the tween started does nothing");
        return;
    }
    if (slot.kind == TweenKind::Path || slot.kind == TweenKind::Sequence) {
        Log::Warning("Tween: paths and sequences cannot be relative");
        return;
    }
    if (!relative) {
        slot.flags &= static_cast<uint16_t>(~detail::kRelative);
        return;
    }
    slot.flags |= detail::kRelative;
    // A relative Euler target turns by exactly those angles: the shortest way would lose the direction
    // of a half turn, so it becomes an angle-by-angle rotation.
    if (slot.Has(detail::kEulerTarget)) {
        // Only the two shortest-way kinds carry kEulerTarget, so whatever is not Rotation here is
        // LocalRotation. Clearing the flag afterwards matters: on a second call the kind would be
        // EulerRotation, fail this test and turn into the local kind.
        slot.kind =
            slot.kind == TweenKind::Rotation ? TweenKind::EulerRotation : TweenKind::LocalEulerRotation;
        slot.flags &= static_cast<uint16_t>(~detail::kEulerTarget);
    }
}

// Fixes the start value and writes it to the target at once. At most one of v, q and f is set;
// with none, the tween runs from its target back to the current value. Rotations use the Q fields,
// vector kinds use V, and the remaining kinds use only V.x.
void TweenManager::ApplyFrom(uint32_t index, const Vector3* v, const Quaternion* q, const float* f) {
    TweenSlot& slot = Hot(index);
    if (slot.Has(detail::kStarted) || slot.kind == TweenKind::Path || slot.kind == TweenKind::Sequence) {
        Log::Warning("Tween: From works only on a value tween that has not started");
        return;
    }
    Object* target = nullptr;
    // If the target is already gone there is nothing to read or write, so this ends without a
    // warning.
    if (!ResolveTarget(slot, target)) return;
    const bool rotation = slot.kind == TweenKind::Rotation || slot.kind == TweenKind::LocalRotation;
    const bool vector = slot.kind == TweenKind::Position || slot.kind == TweenKind::LocalPosition ||
                        slot.kind == TweenKind::Scale || slot.kind == TweenKind::EulerRotation ||
                        slot.kind == TweenKind::LocalEulerRotation;
    if (!v && !q && !f) {
        // From the target to the current value.
        if (slot.kind == TweenKind::Float && !Extra(index).getter) {
            Log::Warning("Tween: From() needs a tween with a getter");
            return;
        }
        Vector3 currentV;
        Quaternion currentQ;
        ReadCurrent(index, target, currentV, currentQ);
        const bool relative = slot.Has(detail::kRelative);
        if (rotation) {
            // The start has to be computed before endQ is overwritten with the current rotation.
            // Normalizing removes the rounding error of the product.
            slot.startQ = relative ? (slot.endQ * currentQ).Normalized() : slot.endQ;
            slot.endQ = currentQ;
        } else if (vector) {
            // For an object at x = 2 and a target of 5, the tween runs from 5 back to 2; if
            // relative, from 2 + 5 = 7 back to 2.
            slot.startV = relative ? currentV + slot.endV : slot.endV;
            slot.endV = currentV;
        } else {
            slot.startV.x = relative ? currentV.x + slot.endV.x : slot.endV.x;
            slot.endV.x = currentV.x;
        }
        // Both ends are absolute now. Left set, the flag would have the end value treated as an
        // offset once more at the start.
        slot.flags &= static_cast<uint16_t>(~detail::kRelative);
    } else if (rotation) {
        if (f) {
            Log::Warning("Tween: a rotation cannot start from a single float");
            return;
        }
        slot.startQ = q ? q->Normalized() : Quaternion::Euler(*v);
    } else if (vector) {
        // The angle-by-angle kinds are vectors too, but they accept a quaternion because it can be
        // converted to Euler angles below.
        if (q && slot.kind != TweenKind::EulerRotation && slot.kind != TweenKind::LocalEulerRotation) {
            Log::Warning("Tween: only a rotation can start from a quaternion");
            return;
        }
        // A single float fills all axes, so a start of 0.5 on a scale tween becomes (0.5, 0.5,
        // 0.5).
        slot.startV = q ? q->EulerAngles() : (v ? *v : Vector3(*f, *f, *f));
    } else {
        if (!f) {
            Log::Warning("Tween: a single-value tween starts from a float");
            return;
        }
        slot.startV.x = *f;
    }
    // Keeps the start given here from being replaced by a reading later. Applying progress 0 right
    // away shows the start value even while a delay is still running.
    slot.flags |= detail::kStartFixed;
    Apply(index, target, 0.0f);
}

// Hands a tween that has not begun over to a sequence. Each refusal comes before the first write,
// so a rejected tween keeps running on its own.
void TweenManager::Append(uint32_t sequence, const TweenHandle& tween) {
    // Also catches an empty handle, whose manager is null, and one whose scene is gone.
    if (tween.manager_.Get() != this) {
        Log::Error("Tween: Append needs a live tween of the same scene");
        return;
    }
    TweenSlot* child = Resolve(tween.slot_, tween.generation_);
    if (!child) {
        Log::Warning("Tween: Append of a tween that has already ended is ignored");
        return;
    }
    // The elapsed time includes the delay, so a tween whose delay has begun to count down is
    // refused even though it has not started.
    if (tween.slot_ == sequence || child->parent != 0 || child->Has(detail::kStarted) ||
        child->elapsed > 0.0) {
        Log::Error("Tween: Append needs a tween that has not started and is in no sequence");
        return;
    }
    // Walks up from the sequence through its parents; parent holds the slot index plus 1, with 0
    // for none. If A in slot 3 contains B in slot 6, B's parent is 4. Appending A to B then finds
    // 4 - 1 = 3, which is A, and is refused. A loop would make the recursion in KillSlot and
    // DurationOf go wrong.
    for (uint32_t p = Hot(sequence).parent; p != 0; p = Hot(p - 1).parent) {
        if (p - 1 == tween.slot_) {
            Log::Error("Tween: a sequence cannot contain itself");
            return;
        }
    }
    // From here on the tween is no longer top-level, which hides it from control by id.
    child->parent = sequence + 1;
    SequenceStep step;
    step.type = SequenceStep::Type::Tween;
    step.slot = tween.slot_;
    step.generation = tween.generation_;
    Extra(sequence).steps.push_back(std::move(step));
}

// Used for intervals and callbacks, while tweens go through Append and its checks. A negative
// interval becomes 0, so a step cannot shorten the sequence.
void TweenManager::AppendStep(uint32_t sequence, int type, float duration, TweenCallback callback) {
    SequenceStep step;
    step.type = static_cast<SequenceStep::Type>(type);
    step.duration = NonNegative(duration);
    step.callback = std::move(callback);
    Extra(sequence).steps.push_back(std::move(step));
}

float TweenManager::DurationOf(uint32_t index) const {
    const TweenSlot& slot = Hot(index);
    // The -1 means not known yet: until a speed-based tween starts, its duration field still holds
    // a speed.
    if (slot.kind != TweenKind::Sequence)
        return slot.Has(detail::kSpeedBased) && !slot.Has(detail::kStarted) ? -1.0f : slot.duration;
    float total = 0.0f;
    for (const SequenceStep& step : Extra(index).steps) {
        if (step.type == SequenceStep::Type::Interval) total += step.duration;
        if (step.type == SequenceStep::Type::Tween && Alive(step.slot, step.generation)) {
            // An unknown child duration of -1 counts as 0, but its delay is still added. An
            // interval of 0.35 followed by a child with delay 0.5 and duration 1 gives 1.85.
            const float d = DurationOf(step.slot);
            total += Hot(step.slot).delay + (d > 0.0f ? d : 0.0f);
        }
    }
    return total;
}

// The handle has already checked that the slot is live. Completion takes its own route because it
// runs callbacks and needs the raised depth.
void TweenManager::KillFromHandle(uint32_t index, bool complete) {
    if (complete) {
        CompleteFromHandle(index, CompleteCallbacks::Own);
        return;
    }
    KillSlot(index);
    FlushReleases();
}

void TweenManager::CompleteFromHandle(uint32_t index, CompleteCallbacks callbacks) {
    // Callbacks may use this same handle again, for example to kill the tween. The slot then stays
    // unreleased until JumpToEnd has returned.
    ++depth_;
    JumpToEnd(index, callbacks);
    --depth_;
    FlushReleases();
}

}  // namespace ks
