#pragma once
// Tween: the facade game code uses, without passing a scene around.
//   Tween::Move(transform, target, 0.3f).SetEase(Ease::Linear).SetId(*this);
//   Tween::Kill(*this);
//   Tween::Sequence().AppendInterval(0.35f).AppendCallback([this] { ... });
// Design notes:
// - A tween of a transform or graphic goes to the tween manager of its target's scene; floats, sequences
//   and the control by id go to the engine's active scene (ks::Engine::Current().ActiveScene()).
// - Without an engine or an active scene, creating logs an error and returns a handle that does nothing;
//   control by id then does nothing.
// - Everything here forwards to TweenManager; see TweenManager.h for how tweens step and end.

#include <initializer_list>
#include <span>

#include "engine/tween/TweenManager.h"

namespace ks::Tween {

// The tween manager of the active scene (made on first use), or nullptr without an engine or a scene.
TweenManager* ActiveManager();
// The tween manager of this scene (made on first use).
TweenManager& ManagerOf(Scene& scene);

// World position to target.
TweenHandle Move(Transform& transform, const Vector3& target, float duration);
// One axis of the world position.
TweenHandle MoveX(Transform& transform, float target, float duration);
TweenHandle MoveY(Transform& transform, float target, float duration);
TweenHandle MoveZ(Transform& transform, float target, float duration);
// Local position to target.
TweenHandle LocalMove(Transform& transform, const Vector3& target, float duration);
// One axis of the local position.
TweenHandle LocalMoveX(Transform& transform, float target, float duration);
TweenHandle LocalMoveY(Transform& transform, float target, float duration);
TweenHandle LocalMoveZ(Transform& transform, float target, float duration);
// World rotation to Euler angles in degrees; relative rotations turn by exactly the given angles.
TweenHandle Rotate(Transform& transform, const Vector3& euler, float duration,
                   RotateMode mode = RotateMode::Shortest);
// World rotation to an orientation, the shortest way.
TweenHandle Rotate(Transform& transform, const Quaternion& target, float duration);
// Local rotation to Euler angles in degrees.
TweenHandle LocalRotate(Transform& transform, const Vector3& euler, float duration,
                        RotateMode mode = RotateMode::Shortest);
// Local rotation to an orientation, the shortest way.
TweenHandle LocalRotate(Transform& transform, const Quaternion& target, float duration);
// Local scale to target.
TweenHandle Scale(Transform& transform, const Vector3& target, float duration);
// Local scale to the same value on every axis.
TweenHandle Scale(Transform& transform, float target, float duration);
// One axis of the local scale.
TweenHandle ScaleX(Transform& transform, float target, float duration);
TweenHandle ScaleY(Transform& transform, float target, float duration);
TweenHandle ScaleZ(Transform& transform, float target, float duration);
// The alpha of an image's or a text's colour.
TweenHandle Fade(AlphaTarget& target, float alpha, float duration);
// A float read through getter at the start and written through setter at every step.
TweenHandle To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float target,
               float duration);
// A float from `from` to `to`, written through setter at every step.
TweenHandle Float(float from, float to, float duration, InlineFunction<void(float)> setter);
// World position from where the object stands through the points (see TweenManager::Path).
TweenHandle Path(Transform& transform, std::span<const Vector3> points, float duration,
                 PathType type = PathType::CatmullRom, int resolution = 10);
TweenHandle Path(Transform& transform, std::initializer_list<Vector3> points, float duration,
                 PathType type = PathType::CatmullRom, int resolution = 10);
// An empty sequence in the active scene.
SequenceHandle Sequence();

// Ends the active scene's tweens with this id without completion (with complete: Complete(id)).
int Kill(const TweenId& id, bool complete = false);
// Jumps the active scene's tweens with this id to their end and runs the chosen callbacks.
int Complete(const TweenId& id, CompleteCallbacks callbacks = CompleteCallbacks::Own);
// Jumps every running tween of the active scene to its end (sequence steps stay silent by default).
int CompleteAll(CompleteCallbacks callbacks = CompleteCallbacks::Own);
// Ends every tween of the active scene without callbacks.
int KillAll();
// True when the active scene has a waiting or running tween with this id.
bool IsTweening(const TweenId& id);

}  // namespace ks::Tween
