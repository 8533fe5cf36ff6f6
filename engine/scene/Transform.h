#pragma once
// Transform: the pose of a GameObject and its place in the hierarchy.
// Design notes:
// - Local position, rotation and scale are stored; world values are computed through the parents on
//   demand (hierarchies here are shallow, and nothing caches a stale pose).
// - Children are ordered; the order is the hierarchy order every lookup walks.
// - Re-parenting either keeps the world pose (the default) or keeps the local values.
// - Change tracking: every change to the local pose or to the parent takes a new stamp from one
//   process-wide counter (ChangeClock), so a reader that remembers the counter can tell, without reading
//   poses, whether anything moved since (the counter moved) and whether this transform or one above it did
//   (a stamp above the remembered value).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ks {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() { Touch(); }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // The stamp of every change to any transform so far (0 before the first).
    static uint64_t ChangeClock() { return changeClock_; }
    // The stamp of this transform's last change to its local pose or parent.
    uint64_t ChangeStamp() const { return changeStamp_; }
    // True when this transform or one above it changed after the clock read `stamp`.
    bool ChangedSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changeStamp_ > stamp) return true;
        return false;
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // World scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the object so that forward points along dir (world up kept as up).
    void SetForward(const Vector3& dir);

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    // Turns forward to the target, with worldUp as up.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());

    Transform* Parent() const { return parent_; }
    Transform& Root();
    // Re-parents; worldPositionStays keeps the world pose, otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& Children() const { return children_; }
    // Room for `count` children, so that parenting up to that many allocates nothing (a pool's group).
    void ReserveChildren(size_t count) { children_.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of child names separated by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;
    // True when this transform comes before `other` in hierarchy order (roots in order, each followed by
    // its children in order): the order of every walk of the scene.
    bool ComesBefore(const Transform& other) const;
    // Path of names from the scene root ("Level/Covers/Cover 1").
    std::string Path() const;

private:
    friend class GameObject;
    friend class Scene;

    void Touch() { changeStamp_ = ++changeClock_; }

    inline static uint64_t changeClock_ = 0;
    uint64_t changeStamp_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace ks
