#pragma once
// TweenManager: the tweens of one scene. A scene service, so a scene reload drops every tween with it.
// Design notes:
// - Tweens live in reused slots (chunks of 256 that never move, so a slot stays put while its callbacks
//   run). Creating a tween from warm storage, and every step, allocates nothing; only a callback whose
//   capture does not fit the inline buffer of TweenCallback allocates, once, when it is given.
// - Two step lists, one per UpdateType. A new tween waits in a pending list and joins its step list at the
//   next step, so one created inside a callback first moves at the next step. Each step adds its dt to every
//   tween, also to one created earlier in the same frame.
// - Targets are weak (Ref): a tween whose target (or link) is destroyed ends quietly, with no callbacks.
// - Ids are compared by value (TweenId). Kill, Complete and IsTweening by id see top-level tweens and
//   sequences; the tweens appended to a sequence belong to it.
// - Re-entrancy: killing, completing and creating tweens from inside callbacks is safe. A dead tween's
//   generation moves on at once (its handles go stale); its slot is reset and reused only once no tween
//   callback is running any more.
// - Times within 10 microseconds count as reached, so float steps that sum to a duration end on time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTypes.h"

namespace ks {

class AlphaTarget;
class Transform;

namespace detail {
struct TweenSlotExtra;
struct PathStorage;
struct SequenceStep;
struct TweenChunk;
enum class TweenKind : uint8_t;
enum class StepResult : uint8_t;
}  // namespace detail

class TweenManager final : public SceneService, public Object {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;

    Scene& GetScene() const { return *scene_; }

    // --- Transforms: world position, local position, per axis (0 = x, 1 = y, 2 = z) ---
    TweenHandle Move(Transform& transform, const Vector3& target, float duration);
    TweenHandle MoveAxis(Transform& transform, int axis, float target, float duration);
    TweenHandle LocalMove(Transform& transform, const Vector3& target, float duration);
    TweenHandle LocalMoveAxis(Transform& transform, int axis, float target, float duration);
    // World or local rotation to Euler angles (degrees), the shortest way or angle by angle. A relative
    // rotation always turns by the given angles (a relative 180 about y is a half turn that way).
    TweenHandle Rotate(Transform& transform, const Vector3& euler, float duration,
                       RotateMode mode = RotateMode::Shortest);
    TweenHandle LocalRotate(Transform& transform, const Vector3& euler, float duration,
                            RotateMode mode = RotateMode::Shortest);
    // World or local rotation to an orientation, the shortest way.
    TweenHandle Rotate(Transform& transform, const Quaternion& target, float duration);
    TweenHandle LocalRotate(Transform& transform, const Quaternion& target, float duration);
    // Local scale, all axes or one.
    TweenHandle Scale(Transform& transform, const Vector3& target, float duration);
    TweenHandle ScaleAxis(Transform& transform, int axis, float target, float duration);
    // The alpha of an image's or a text's colour.
    TweenHandle Fade(AlphaTarget& target, float alpha, float duration);
    // A float read through getter at the start and written through setter at every step.
    TweenHandle To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float target,
                   float duration);
    // A float from `from` to `to`, written through setter at every step.
    TweenHandle Float(float from, float to, float duration, InlineFunction<void(float)> setter);
    // World position along a path from where the object stands (when the tween starts) through the points,
    // full 3D; resolution is the number of pieces per segment used to measure a Catmull-Rom curve.
    TweenHandle Path(Transform& transform, std::span<const Vector3> points, float duration,
                     PathType type = PathType::CatmullRom, int resolution = 10);
    // An empty sequence; fill it with Append, AppendInterval and AppendCallback.
    SequenceHandle Sequence();

    // --- Control by id ---
    // Ends every tween with this id without completion (with complete: Complete(id) instead). Returns the
    // count.
    int Kill(const TweenId& id, bool complete = false);
    // Jumps every tween with this id to its end and runs the chosen callbacks. Returns the count.
    int Complete(const TweenId& id, CompleteCallbacks callbacks = CompleteCallbacks::Own);
    // Jumps every running tween to its end; by default the steps inside sequences stay silent.
    // Tweens started by the callbacks it runs are left running.
    int CompleteAll(CompleteCallbacks callbacks = CompleteCallbacks::Own);
    // Ends every tween without callbacks.
    int KillAll();
    // True when a tween with this id is waiting or running.
    bool IsTweening(const TweenId& id) const;
    // Number of top-level tweens and sequences waiting or running.
    size_t ActiveCount() const;

    // --- Stepping (the TweenSystem calls these) ---
    // Advances every tween of this update type by dt seconds.
    void Step(UpdateType type, float dt);

private:
    friend class TweenHandleBase;
    friend class TweenHandle;
    friend class SequenceHandle;

    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    // Inline, in TweenSlot.h: the per-step loop calls them for every tween.
    inline detail::TweenSlot& Hot(uint32_t index) const;
    inline detail::TweenSlotExtra& Extra(uint32_t index) const;
    // The slot of a live tween with this generation, or nullptr.
    inline detail::TweenSlot* Resolve(uint32_t index, uint32_t generation) const;
    inline bool Alive(uint32_t index, uint32_t generation) const;

    uint32_t Allocate(detail::TweenKind kind, Object* target, float duration);
    TweenHandle Handle(uint32_t index);
    TweenHandle TransformTween(detail::TweenKind kind, Transform& transform, float duration);
    // One axis (0, 1, 2) of a position or scale; `what` names the call in the error for a bad axis.
    TweenHandle AxisTween(detail::TweenKind kind, const char* what, Transform& transform, int axis,
                          float target, float duration);
    // A rotation to Euler angles: the shortest way (slerp) or angle by angle.
    TweenHandle EulerTween(detail::TweenKind shortestKind, detail::TweenKind eulerKind, Transform& transform,
                           const Vector3& euler, float duration, RotateMode mode);
    void KillSlot(uint32_t index);
    void Release(uint32_t index);
    void FlushReleases();

    // Returns the target (nullptr when none is needed); false when the target or link is gone.
    bool ResolveTarget(const detail::TweenSlot& slot, Object*& target) const;
    void ReadCurrent(uint32_t index, Object* target, Vector3& v, Quaternion& q);
    bool StartTween(uint32_t index, Object* target, bool runCallback);
    void Apply(uint32_t index, Object* target, float eased);
    detail::StepResult Advance(uint32_t index, double dt, double& leftover);
    detail::StepResult AdvanceSequence(uint32_t index, double dt, double& leftover);
    void Finish(uint32_t index, bool runCallback);
    void JumpToEnd(uint32_t index, CompleteCallbacks callbacks);
    void DistributePending();
    template <class Visit>
    void ForEachTopLevel(Visit&& visit);

    // Used by the handles.
    void SetUpdate(uint32_t index, UpdateType type);
    void SetRelative(uint32_t index, bool relative);
    void ApplyFrom(uint32_t index, const Vector3* v, const Quaternion* q, const float* f);
    void Append(uint32_t sequence, const TweenHandle& tween);
    void AppendStep(uint32_t sequence, int type, float duration, TweenCallback callback);
    float DurationOf(uint32_t index) const;
    void KillFromHandle(uint32_t index, bool complete);
    void CompleteFromHandle(uint32_t index, CompleteCallbacks callbacks);

    // Path and sequence storage passes from a released tween to the next tween of its kind, so what a
    // path or a sequence grew to is kept by the kind instead of by whichever slot the next one lands in.
    void TakeSparePath(detail::TweenSlotExtra& extra);
    void TakeSpareSteps(detail::TweenSlotExtra& extra);
    void KeepSpares(detail::TweenSlotExtra& extra);

    Scene* scene_;
    std::vector<std::unique_ptr<detail::TweenChunk>> chunks_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> releaseQueue_;
    std::vector<Entry> pending_;
    std::vector<Entry> lists_[2];
    std::vector<detail::PathStorage> sparePaths_;
    std::vector<std::vector<detail::SequenceStep>> spareSteps_;
    int depth_ = 0;  // steps and jumps in progress; slots are released when it drops to 0
};

}  // namespace ks
