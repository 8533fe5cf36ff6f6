/*
 * Converts between local and world poses by walking the parent chain on each call, and edits the
 * hierarchy. World setters turn their input into the parent's space, store a local value and take
 * a new change stamp; the movement and aiming methods build on them. SetParent moves a transform
 * between a child list and the scene's roots, keeping parent_ in step with the list that holds it.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks {

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    // The inverse matrix undoes the parent's scale too: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 is stored as 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for local; normalizing keeps rounding errors from building up.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Either order works, since each setter reads only the parent's pose.
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->LossyScale(), localScale_);
}

void Transform::SetForward(const Vector3& dir) {
    SetRotation(Quaternion::LookRotation(dir, Vector3::Up()));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so a point goes through the local matrix first.
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(Rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return LocalToWorldMatrix().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return WorldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self delta is turned but not scaled, so its length is in world units.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion turn = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation((localRotation_ * turn).Normalized());
    else
        SetRotation(turn * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point, then gives the object the same turn: 180 degrees about up
    // takes an offset of (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - Position();
    // The limit is squared: within about 1e-6 units there is no usable direction, so the rotation
    // stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself; with a cycle, every climb through parent_ would
    // run forever.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // never make a cycle
    // Read before parent_ changes, because world values are computed through it.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    Scene& scene = gameObject().scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        scene.RemoveRoot(*this);
    }
    parent_ = parent;
    // Needed even when the local values are kept, as the world pose can change with the parent.
    Touch();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.AddRoot(*this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        // World scale 6 under parent scale 2 gives local 3; a zero parent scale cannot be divided
        // out, so 6 stays 6.
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    gameObject().RefreshActiveInHierarchy();
}

namespace {

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace

bool Transform::ComesBefore(const Transform& other) const {
    const Transform* a = this;
    const Transform* b = &other;
    // Lifts the deeper one to equal depth, then climbs both until they share a parent (null for
    // two roots) and compares sibling indices. With roots A and B, a child of A is lifted to A, so
    // it comes before B.
    int depthA = Depth(*a), depthB = Depth(*b);
    // An ancestor comes before everything below it.
    while (depthA > depthB) a = a->parent_, --depthA;
    while (depthB > depthA) b = b->parent_, --depthB;
    if (a == b) return a == this && this != &other;  // one is above the other, or they are the same
    while (a->parent_ != b->parent_) a = a->parent_, b = b->parent_;
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    // A transform missing from the list reads as 0, like a first sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : gameObject().scene().roots_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the size counts only the others: among 4 siblings, index 9
    // becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().Roots();
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    // Takes the first match at each level and never goes back: with two children named "A", "A/B"
    // searches only the first. An empty path gives null.
    while (!nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject().Name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::string Transform::Path() const {
    std::string path = gameObject().Name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().Name() + "/" + path;
    return path;
}

}  // namespace ks
