#pragma once
// Internal to the tween module: the storage of one tween, kept in reused slots by TweenManager.
// Design notes:
// - TweenSlot holds what every step reads (state, clock, target, start and end values) in two cache lines;
//   TweenSlotExtra, in a parallel array, holds the id, the callbacks and what only some kinds need (getter
//   and setter, path, sequence steps), so the per-step loop walks compact records and touches the extra
//   record only when a flag says there is something there (kHasUpdate for the update callback).
// - A slot's generation moves on when its tween dies; handles and list entries that remember the old
//   generation then resolve to nothing. The slot itself is reset and reused only once no callback is running.

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

namespace ks::detail {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Rotation,  // slerp between quaternions: the shortest way
    LocalRotation,
    EulerRotation,  // Euler angles interpolated one by one
    LocalEulerRotation,
    Scale,  // local scale
    ScaleAxis,
    Alpha,  // an AlphaTarget (a UI graphic) fades
    Float,  // a float through a setter (and a getter for the start)
    Path,   // world position along a PathCurve
    Sequence,
};

enum class TweenState : uint8_t { Free, Alive, Dead };

enum TweenFlag : uint16_t {
    kStarted = 1 << 0,     // the delay is over and the start values are read
    kRelative = 1 << 1,    // the end is an offset from the start
    kSpeedBased = 1 << 2,  // `duration` holds a speed until the tween starts
    kStartFixed = 1 << 3,  // the start value was given (From, Float), nothing is read at the start
    kLookAhead = 1 << 4,   // a path tween turns towards a point ahead
    kHasTarget = 1 << 5,
    kHasLink = 1 << 6,
    kInUpdate = 1 << 7,     // the update callback is running
    kEulerTarget = 1 << 8,  // a Rotation built from Euler angles (endV holds them)
    kHasUpdate = 1 << 9,    // the extra record holds an update callback
};

// Seconds within which two times count as equal, so that float steps summing to a duration end on time.
inline constexpr double kTimeEpsilon = 1e-5;

// Two cache lines: everything a running move tween reads lies in the first one and a half.
struct alignas(64) TweenSlot {
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Position;
    Ease ease = kDefaultEase;
    UpdateType update = UpdateType::Frame;
    uint16_t flags = 0;
    uint8_t axis = 0;
    uint32_t parent = 0;  // slot index + 1 of the sequence that holds this tween; 0 at top level
    float delay = 0.0f;
    float duration = 0.0f;  // seconds; a speed while kSpeedBased and not started
    double elapsed = 0.0;   // seconds since the tween began, delay included
    Ref<Object> target;
    Vector3 startV;
    Vector3 endV;
    float lookAhead = 0.0f;
    Ref<Object> link;
    Quaternion startQ;
    Quaternion endQ;

    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
};
static_assert(sizeof(TweenSlot) <= 128, "a tween's hot record stays within two cache lines");

struct SequenceStep {
    enum class Type : uint8_t { Interval, Callback, Tween };
    Type type = Type::Interval;
    float duration = 0.0f;
    uint32_t slot = 0;
    uint32_t generation = 0;
    TweenCallback callback;
};

// A path tween's storage: the waypoints as given and the curve through them.
struct PathStorage {
    std::vector<Vector3> waypoints;
    PathCurve curve;
};

struct TweenSlotExtra {
    TweenId id;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    InlineFunction<float()> getter;
    InlineFunction<void(float)> setter;
    // Path: the waypoints as given, then the curve built from the start position through them.
    std::vector<Vector3> waypoints;
    PathType pathType = PathType::CatmullRom;
    int resolution = 10;
    PathCurve curve;
    // Sequence: the steps, the one being played, and the time handed to the steps so far.
    std::vector<SequenceStep> steps;
    size_t cursor = 0;
    double stepElapsed = 0.0;
    double played = 0.0;
};

}  // namespace ks::detail

namespace ks::detail {

// What one step did to a tween.
enum class StepResult : uint8_t {
    Running,   // still waiting or running
    Finished,  // reached its end this step (completion has run)
    Ended,     // ended otherwise: killed, or its target is gone
};

// Slots come in chunks that never move, so a slot stays where it is while its callbacks run.
inline constexpr uint32_t kChunkShift = 8;
inline constexpr uint32_t kChunkSize = 1u << kChunkShift;

struct TweenChunk {
    TweenSlot hot[kChunkSize];
    TweenSlotExtra extra[kChunkSize];
};

}  // namespace ks::detail

namespace ks {

inline detail::TweenSlot& TweenManager::Hot(uint32_t index) const {
    return chunks_[index >> detail::kChunkShift]->hot[index & (detail::kChunkSize - 1)];
}

inline detail::TweenSlotExtra& TweenManager::Extra(uint32_t index) const {
    return chunks_[index >> detail::kChunkShift]->extra[index & (detail::kChunkSize - 1)];
}

inline detail::TweenSlot* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= slotCount_) return nullptr;
    detail::TweenSlot& slot = Hot(index);
    return slot.state == detail::TweenState::Alive && slot.generation == generation ? &slot : nullptr;
}

inline bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
    return Resolve(index, generation) != nullptr;
}

}  // namespace ks
