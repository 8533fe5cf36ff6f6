/*
 * Flattens a template's transforms into a parent-first bone list, turns each pose of a clip into
 * one full set of local rotations, and then splits those sets into per-bone tracks. A bone's index
 * in that list is what ties the stages together: the rest rotations, the posed positions and the
 * baked keys are all indexed by it. The lift chain and contact bones must be resolved before the
 * first pose is baked, because grounding reads them. The first problem stops the run and comes
 * back as false, with its text in the caller's error string.
 */
#include "app/tool/PoseBaker.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/Mathf.h"
#include "engine/render/ShapeRenderer.h"

namespace ks::tool {
namespace {

// The bones whose shapes meet the ground.
constexpr const char* kContactBones[] = {"LeftLeg", "RightLeg", "LeftFoot", "RightFoot"};

// Borrows its transform from the template, so the template must outlive the skeleton built from
// it.
struct Bone {
    const Transform* transform = nullptr;
    int parent = -1;  // index in Skeleton::bones
    Quaternion restLocal;
    Quaternion restWorld;  // relative to the skeleton's root
};

// Treats the template's root as bone 0 with an identity rotation at the origin, whatever its own
// transform says. Heights measured on a posed skeleton are therefore relative to the root, and y =
// 0 is the ground.
class Skeleton {
public:
    explicit Skeleton(const Template& tmpl) : path_(tmpl.Path()) {
        Add(tmpl.Root().transform(), -1, Quaternion::Identity());
    }

    int Find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? -1 : it->second;
    }
    const std::vector<Bone>& Bones() const { return bones_; }
    const std::string& Path() const { return path_; }

    // World position of every bone (relative to the root) with these local rotations.
    void Pose(const std::vector<Quaternion>& local, std::vector<Vector3>& position,
              std::vector<Quaternion>& rotation) const {
        position.resize(bones_.size());
        rotation.resize(bones_.size());
        for (size_t i = 0; i < bones_.size(); ++i) {
            const Bone& b = bones_[i];
            const Vector3 p = b.transform->LocalPosition();
            if (b.parent < 0) {
                position[i] = Vector3::Zero();
                rotation[i] = Quaternion::Identity();
                continue;
            }
            const size_t up = static_cast<size_t>(b.parent);
            position[i] = position[up] + rotation[up] * p;
            // The root took the branch above, so its entry in `local` is never read. For the
            // others the parent's rotation is already final, because Add stores parents first.
            rotation[i] = rotation[up] * local[i];
        }
    }

private:
    // Parents come before their children, so posing is one pass in order.
    void Add(const Transform& t, int parent, const Quaternion& parentWorld) {
        const int index = static_cast<int>(bones_.size());
        const Quaternion local = parent < 0 ? Quaternion::Identity() : t.LocalRotation();
        bones_.push_back({&t, parent, local, parentWorld * local});
        // emplace keeps the first entry when two objects share a name, so Find returns the one met
        // first in depth-first order.
        byName_.emplace(t.gameObject().Name(), index);
        // Copied out on purpose: the recursion below grows bones_, which may reallocate and would
        // leave a reference to the element dangling.
        const Quaternion world = bones_.back().restWorld;
        for (const Transform* child : t.Children()) Add(*child, index, world);
    }

    std::string path_;
    std::vector<Bone> bones_;
    std::map<std::string, int> byName_;
};

// The lowest point of a bone's shapes, given the bone's world pose: boxes by their corners, capsules and
// spheres by their end caps.
float LowestPoint(const Transform& bone, const Vector3& position, const Quaternion& rotation) {
    // A bone without shapes returns INFINITY, which drops out of the caller's minimum.
    float lowest = INFINITY;
    for (const ShapeRenderer* shape : bone.gameObject().GetComponents<ShapeRenderer>()) {
        const Vector3 half = shape->size * 0.5f;
        if (shape->primitive == ShapePrimitive::Box) {
            // The three low bits of the counter pick the sign for x, y and z: corner 5 (binary
            // 101) is +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 local(shape->center.x + ((corner & 1) ? half.x : -half.x),
                                    shape->center.y + ((corner & 2) ? half.y : -half.y),
                                    shape->center.z + ((corner & 4) ? half.z : -half.z));
                lowest = std::min(lowest, (position + rotation * local).y);
            }
        } else {
            // The capsule runs along local y. A size of (0.2, 0.6, 0.2) gives half (0.1, 0.3,
            // 0.1), radius 0.1 and reach 0.2, so the cap centres lie 0.2 either side of the
            // shape's centre. For a sphere reach is 0 and both ends coincide. The lowest point of
            // a cap is its centre less the radius, however the bone is turned.
            const float radius = std::min(half.x, half.z);
            const float reach = std::max(0.f, half.y - radius);
            for (float end : {-reach, reach}) {
                const Vector3 cap = position + rotation * (shape->center + Vector3(0.f, end, 0.f));
                lowest = std::min(lowest, cap.y - radius);
            }
        }
    }
    return lowest;
}

// Holds references to the skeleton and the error string, so both must outlive it. Prepare has to
// succeed before Bake is called, since it fills the indices, link lengths and rest rotations that
// Bake reads.
class Baker {
public:
    Baker(const Skeleton& skeleton, std::string& error) : skeleton_(skeleton), error_(error) {}

    bool Prepare() {
        lift_ = skeleton_.Find(kLiftBone);
        knee_ = skeleton_.Find(kLiftKneeBone);
        hips_ = skeleton_.Find(std::string(kBonePrefix) + "Hips");
        if (lift_ < 0 || knee_ < 0 || hips_ < 0)
            return Fail(std::string("expected the chain \"") + kLiftBone + "\" > \"" + kLiftKneeBone +
                        "\" > \"" + kBonePrefix + "Hips\" below the root");
        const auto& bones = skeleton_.Bones();
        const Vector3 kneeAt = bones[knee_].transform->LocalPosition();
        const Vector3 hipsAt = bones[hips_].transform->LocalPosition();
        // Fold uses only the y offsets as link lengths and rotates purely about x. A sideways
        // offset or a rest rotation anywhere in the chain would make those angles move the hips
        // off the vertical, so such a skeleton is refused here.
        if (bones[knee_].parent != lift_ || bones[hips_].parent != knee_ ||
            std::fabs(kneeAt.x) + std::fabs(kneeAt.z) > 1e-4f ||
            std::fabs(hipsAt.x) + std::fabs(hipsAt.z) > 1e-4f ||
            bones[knee_].restLocal != Quaternion::Identity() ||
            bones[hips_].restLocal != Quaternion::Identity() ||
            bones[lift_].restWorld != Quaternion::Identity())
            return Fail(std::string("expected \"") + kLiftKneeBone + "\" and the hips straight above \"" +
                        kLiftBone + "\", unrotated");
        // upper_ is the link from the lift bone to its knee and lower_ the link from the knee to
        // the hips. With the chain straight up, the first of them is physically the lower one.
        upper_ = kneeAt.y;
        lower_ = hipsAt.y;
        for (const char* name : kContactBones) {
            const int index = skeleton_.Find(std::string(kBonePrefix) + name);
            if (index < 0) return Fail(std::string("expected the bone \"") + kBonePrefix + name + "\"");
            contacts_.push_back(index);
        }
        rest_.clear();
        for (const Bone& b : bones) rest_.push_back(b.restLocal);
        return true;
    }

    // Local rotations of every bone for the pose, grounded.
    bool Bake(const Pose& pose, const std::string& clip, std::vector<Quaternion>& local) {
        const auto& bones = skeleton_.Bones();
        // Starting from rest is what keeps unnamed bones at rest. Each turn is also computed from
        // the rest rotation, so if a pose names a bone twice the last turn wins.
        local = rest_;
        for (const BoneTurn& turn : pose.turns) {
            const int index = skeleton_.Find(kBonePrefix + turn.bone);
            if (index < 0)
                return Fail("clip " + clip + " turns the bone \"" + kBonePrefix + turn.bone +
                            "\", which is missing");
            const Bone& b = bones[static_cast<size_t>(index)];
            // The parent's rest rotation is used, not its posed one. If the parent is posed to Q *
            // parentWorld, the bone ends at Q * turn * restWorld: the turn acts in the character's
            // axes and the parent's own turn then carries it along.
            const Quaternion parentWorld = bones[static_cast<size_t>(b.parent)].restWorld;
            local[static_cast<size_t>(index)] =
                Quaternion::Inverse(parentWorld) * turn.turn * parentWorld * b.restLocal;
        }
        skeleton_.Pose(local, position_, rotation_);
        float lowest = INFINITY;
        for (int index : contacts_)
            lowest = std::min(lowest, LowestPoint(*bones[static_cast<size_t>(index)].transform,
                                                  position_[static_cast<size_t>(index)],
                                                  rotation_[static_cast<size_t>(index)]));
        // Clamped at 0 because the chain can only shorten: a pose whose feet reach below the
        // ground is left as it is, not raised.
        Fold(std::max(0.f, lowest), local);
        return true;
    }

private:
    // Lowers the hips by `drop` by folding the lift chain, keeping the hips' posed world rotation.
    void Fold(float drop, std::vector<Quaternion>& local) const {
        if (drop <= 1e-4f) return;
        // The hips end up `reach` above the lift bone. The lower limit stays just over the
        // difference of the two links, the shortest distance at which they still form a triangle.
        const float reach = std::max(std::fabs(upper_ - lower_) + 1e-3f, upper_ + lower_ - drop);
        // Law of cosines for the angle at the lift bone. With both links 0.5 and a drop of 0.2,
        // reach is 0.8, the cosine is 0.64 / 0.8 = 0.8 and `first` is about 36.9 degrees.
        const float cosFirst = std::clamp(
            (upper_ * upper_ + reach * reach - lower_ * lower_) / (2.f * upper_ * reach), -1.f, 1.f);
        const float first = std::acos(cosFirst) * Mathf::Rad2Deg;
        // Tilts the second link the other way so that the sideways offsets cancel and the hips
        // stay above the lift bone. In the same example this is about -36.9 degrees, making the
        // knee's local turn about -73.7.
        const float second =
            -std::asin(std::clamp(upper_ * std::sin(first * Mathf::Deg2Rad) / lower_, -1.f, 1.f)) *
            Mathf::Rad2Deg;
        local[static_cast<size_t>(lift_)] = Quaternion::Euler(first, 0.f, 0.f);
        local[static_cast<size_t>(knee_)] = Quaternion::Euler(second - first, 0.f, 0.f);
        // Multiplied on the left, so it cancels the chain's summed tilt before the hips' own posed
        // rotation applies.
        local[static_cast<size_t>(hips_)] =
            Quaternion::Euler(-second, 0.f, 0.f) * local[static_cast<size_t>(hips_)];
    }

    bool Fail(const std::string& what) {
        error_ = skeleton_.Path() + ": " + what;
        return false;
    }

    const Skeleton& skeleton_;
    std::string& error_;
    int lift_ = -1, knee_ = -1, hips_ = -1;
    float upper_ = 0.f, lower_ = 0.f;
    std::vector<int> contacts_;
    std::vector<Quaternion> rest_;
    // Scratch buffers for the forward kinematics, overwritten by each Bake.
    std::vector<Vector3> position_;
    std::vector<Quaternion> rotation_;
};

// Works in two passes because a track needs one bone across all keys, while baking yields all
// bones for one key.
bool BakeClip(Baker& baker, const Skeleton& skeleton, const Clip& clip, AnimatorState& state) {
    state.name = clip.name;
    state.length = clip.length;
    state.loop = clip.loop;
    state.events = clip.events;
    std::vector<std::vector<Quaternion>> keys(clip.keys.size());
    for (size_t k = 0; k < clip.keys.size(); ++k)
        if (!baker.Bake(clip.keys[k].pose, clip.name, keys[k])) return false;
    const auto& bones = skeleton.Bones();
    // Starts after the root, whose rotation posing ignores.
    for (size_t b = 1; b < bones.size(); ++b) {
        // An arm held raised in all three keys of a clip moves but does not vary, so it gets one
        // key at the first key's time. A clip without keys sets neither flag and yields no tracks.
        bool moves = false, varies = false;
        for (size_t k = 0; k < keys.size(); ++k) {
            moves = moves || keys[k][b] != bones[b].restLocal;
            varies = varies || keys[k][b] != keys[0][b];
        }
        if (!moves) continue;
        BoneTrack track{bones[b].transform->gameObject().Name(), {}};
        for (size_t k = 0; k < (varies ? keys.size() : 1); ++k)
            track.keys.push_back({clip.keys[k].time, keys[k][b].Normalized()});
        state.tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace

bool BakeController(const Template& skeleton, const std::vector<ClipLayer>& layers, AnimatorController& out,
                    std::string& error) {
    const Skeleton bones(skeleton);
    Baker baker(bones, error);
    if (!baker.Prepare()) return false;
    // Cleared only once the skeleton is accepted. If a later clip fails, `out` holds just the
    // layers finished before it, so use it only when the result is true.
    out.layers.clear();
    for (const ClipLayer& layer : layers) {
        AnimatorLayer baked{layer.name, layer.defaultWeight, layer.defaultState, {}};
        for (const Clip& clip : layer.clips) {
            AnimatorState state;
            if (!BakeClip(baker, bones, clip, state)) return false;
            baked.states.push_back(std::move(state));
        }
        out.layers.push_back(std::move(baked));
    }
    return true;
}

}  // namespace ks::tool
