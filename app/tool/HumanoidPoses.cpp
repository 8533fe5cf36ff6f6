#include "app/tool/HumanoidPoses.h"

#include <functional>

namespace ks::tool {
namespace {

// ---- Vocabulary -------------------------------------------------------------------------------------
// Angles are degrees in the character's axes; the rotation conventions are the engine's (positive x
// tips the top of a bone forward, positive y turns forward to the right, positive z lifts the right).

Quaternion E(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// The same turn on the other side of the body (reflected in the x = 0 plane).
Quaternion Mirror(const Quaternion& q) {
    return {q.x, -q.y, -q.z, q.w};
}

// An arm, from pointing straight forward with the thumb up: `down` lowers it (90 hangs it at the side,
// more swings it back), `inward` turns it across the chest, `flex` bends the elbow, `wrist` tips the hand
// down. With all zero a gun held in the hand points where the character faces.
struct Arm {
    float down = 90.f;
    float inward = 0.f;
    float flex = 0.f;
    float wrist = 0.f;
};

// A leg: `lift` swings the thigh forward, `knee` bends the shin back, `out` spreads the leg sideways;
// the foot stays level with the ground unless `foot` tips its toes down.
struct Leg {
    float lift = 0.f;
    float knee = 0.f;
    float out = 0.f;
    float foot = 0.f;
    bool levelFoot = true;
};

Leg Foot(Leg leg, float toesDown) {
    leg.foot = toesDown;
    leg.levelFoot = false;
    return leg;
}

class PoseBuilder {
public:
    PoseBuilder& Turn(const std::string& bone, const Quaternion& q) {
        for (BoneTurn& t : pose_.turns)
            if (t.bone == bone) {
                t.turn = q;
                return *this;
            }
        pose_.turns.push_back({bone, q});
        return *this;
    }
    PoseBuilder& Arms(const Arm& right, const Arm& left) {
        SetArm("Right", right, false);
        SetArm("Left", left, true);
        return *this;
    }
    PoseBuilder& Legs(const Leg& right, const Leg& left) {
        SetLeg("Right", right, false);
        SetLeg("Left", left, true);
        return *this;
    }
    // Spread over the three spine bones: lean forward, bend to the right, twist to the right.
    PoseBuilder& Torso(float lean, float bendRight, float twistRight) {
        const Quaternion third = E(lean / 3.f, twistRight / 3.f, -bendRight / 3.f);
        return Turn("Spine", third).Turn("Spine1", third).Turn("Spine2", third);
    }
    // Neck and head: nod down, turn right, tilt to the right.
    PoseBuilder& Head(float nod, float turnRight, float tiltRight) {
        Turn("Neck", E(nod * 0.4f, turnRight * 0.4f, -tiltRight * 0.4f));
        return Turn("Head", E(nod * 0.6f, turnRight * 0.6f, -tiltRight * 0.6f));
    }
    PoseBuilder& Hips(float lean, float turnRight, float tiltRight) {
        return Turn("Hips", E(lean, turnRight, -tiltRight));
    }
    Pose Build() const { return pose_; }

private:
    void SetArm(const std::string& side, const Arm& a, bool mirrored) {
        // Forward with the thumb up: from the rest T-pose, roll the arm a quarter turn, then swing it.
        const Quaternion upper = E(0.f, -a.inward, 0.f) * E(a.down, 0.f, 0.f) * E(-90.f, -90.f, 0.f);
        const Quaternion fore = E(0.f, -a.flex, 0.f);
        const Quaternion hand = E(0.f, a.wrist, 0.f);
        Turn(side + "Arm", mirrored ? Mirror(upper) : upper);
        Turn(side + "ForeArm", mirrored ? Mirror(fore) : fore);
        Turn(side + "Hand", mirrored ? Mirror(hand) : hand);
    }
    void SetLeg(const std::string& side, const Leg& l, bool mirrored) {
        const Quaternion thigh = E(-l.lift, 0.f, l.out);
        const Quaternion shin = E(l.knee, 0.f, 0.f);
        const Quaternion foot = E(l.levelFoot ? l.lift - l.knee : l.foot, 0.f, 0.f);
        Turn(side + "UpLeg", mirrored ? Mirror(thigh) : thigh);
        Turn(side + "Leg", mirrored ? Mirror(shin) : shin);
        Turn(side + "Foot", mirrored ? Mirror(foot) : foot);
    }
    Pose pose_;
};

// A pose that starts from another and changes a few things.
Pose With(const Pose& base, const std::function<void(PoseBuilder&)>& change) {
    PoseBuilder b;
    for (const BoneTurn& t : base.turns) b.Turn(t.bone, t.turn);
    change(b);
    return b.Build();
}

// ---- Holds: what the arms do with each weapon ---------------------------------------------------------

enum class Weapon { Pistol, Rifle, Knife };

struct Hold {
    Arm right, left;
};

Hold Aim(Weapon w) {
    switch (w) {
        case Weapon::Pistol:  // right arm along the view, left hand cupping it
            return {{0, 0, 0, 0}, {12, 32, 25, 0}};
        case Weapon::Rifle:  // grip at the chest, left hand forward under the barrel
            return {{75, 0, 90, 15}, {19, 29, 0, 0}};
        case Weapon::Knife:  // fighting stance: blade forward, left forearm up as a guard
            return {{45, 10, 60, 0}, {50, 25, 95, 0}};
    }
    return {};
}

Hold Low(Weapon w) {
    switch (w) {
        case Weapon::Pistol:
            return {{60, 15, 25, 0}, {62, 35, 35, 0}};
        case Weapon::Rifle:
            return {{85, 10, 80, 10}, {40, 35, 20, 0}};
        case Weapon::Knife:
            return {{80, 5, 70, 0}, {82, -5, 25, 0}};
    }
    return {};
}

// Weapon up and close to the body, as behind a wall.
Hold Ready(Weapon w) {
    switch (w) {
        case Weapon::Pistol:
            return {{95, 10, 140, -20}, {80, 40, 110, 0}};
        case Weapon::Rifle:
            return {{90, 15, 120, -10}, {50, 40, 60, 0}};
        case Weapon::Knife:
            return {{80, 10, 110, 0}, {80, 20, 100, 0}};
    }
    return {};
}

// The aim with the kick of a shot: arms thrown up, elbows giving.
Hold Recoil(Weapon w) {
    Hold h = Aim(w);
    if (w == Weapon::Pistol) {
        h.right = {-5, 0, 8, -6};
        h.left = {6, 32, 32, 0};
    } else {
        h.right.flex += 12;
        h.right.down += 6;
        h.right.wrist -= 8;
        h.left.flex += 10;
    }
    return h;
}

// ---- Body poses ----------------------------------------------------------------------------------------

// The arms ride on the chest, so a torso leaning forward by `lean` would point the weapon down: lift the
// arms by as much to keep it on target.
Hold Leveled(Hold h, float lean) {
    h.right.down -= lean;
    h.left.down -= lean;
    return h;
}

Pose Standing(const Hold& hold, float lean = 4.f) {
    return PoseBuilder()
        .Arms(hold.right, hold.left)
        .Legs({3, 6}, {3, 6})
        .Torso(lean, 0, 0)
        .Head(0, 0, 0)
        .Build();
}

Pose Breathing(const Pose& p) {
    return With(p, [](PoseBuilder& b) { b.Turn("Spine2", E(3.f, 0, 0)).Turn("Head", E(-2.f, 0, 0)); });
}

// Aiming stands side-on, the right foot back, the chest turned to the target.
Pose AimingStance(const Hold& aim) {
    const Hold hold = Leveled(aim, 6);
    return PoseBuilder()
        .Arms(hold.right, hold.left)
        .Legs({-8, 12, 4}, {14, 10, 6})
        .Hips(0, 12, 0)
        .Torso(6, 0, -12)
        .Head(-4, 0, 0)
        .Build();
}

// Leaning out sideways from a tall cover, aiming.
Pose LeaningOut(const Hold& aim) {
    const Hold hold = Leveled(aim, 6);
    return PoseBuilder()
        .Arms(hold.right, hold.left)
        .Legs({5, 10, 14}, {8, 20, -2})
        .Hips(0, 0, 6)
        .Torso(6, 24, 0)
        .Head(0, 0, -18)
        .Build();
}

// Down behind a low wall, on the heels.
Pose Crouching(const Hold& hold) {
    return PoseBuilder()
        .Arms(hold.right, hold.left)
        .Legs({90, 140, 8}, {85, 135, 8})
        .Torso(50, 0, 0)
        .Head(-35, 0, 0)
        .Build();
}

// Half up over a low wall, aiming across it.
Pose OverTheWall(const Hold& aim) {
    const Hold hold = Leveled(aim, 14);
    return PoseBuilder()
        .Arms(hold.right, hold.left)
        .Legs({45, 62, 6}, {40, 55, 6})
        .Torso(14, 0, 0)
        .Head(-12, 0, 0)
        .Build();
}

// On the right knee, the left foot planted forward.
Pose Kneeling(const Hold& aim) {
    const Hold hold = Leveled(aim, 8);
    return PoseBuilder()
        .Arms(hold.right, hold.left)
        .Legs(Foot({-2, 92, 6}, 60), {88, 90, 6})
        .Torso(8, 0, 0)
        .Head(-4, 0, 0)
        .Build();
}

// A run cycle of four keys: right foot forward, passing, left foot forward, passing. The free arm swings
// against the legs; a held weapon only bobs.
std::vector<Pose> RunCycle(const Hold& hold, bool freeArms) {
    const Leg reach{38, 18, 0}, push{-28, 55, 0}, stance{8, 14, 0}, swing{45, 95, 0};
    auto pose = [&](const Leg& right, const Leg& left, float armSwing, float twist) {
        Arm r = hold.right, l = hold.left;
        if (freeArms) {
            r.down += armSwing;
            l.down -= armSwing;
        } else {
            l.down -= armSwing * 0.3f;
        }
        return PoseBuilder()
            .Arms(r, l)
            .Legs(right, left)
            .Hips(0, twist, 0)
            .Torso(14, 0, -twist)
            .Head(-6, 0, 0)
            .Build();
    };
    return {pose(reach, push, 35, 8), pose(stance, swing, 0, 0), pose(push, reach, -35, -8),
            pose(swing, stance, 0, 0)};
}

std::vector<PoseKey> Cycle(const std::vector<Pose>& poses, float length) {
    std::vector<PoseKey> keys;
    const float step = length / static_cast<float>(poses.size());
    for (size_t i = 0; i < poses.size(); ++i) keys.push_back({step * static_cast<float>(i), poses[i]});
    keys.push_back({length, poses.front()});
    return keys;
}

// Seated at the wheel, both hands forward on it.
Pose Seated(float steer) {
    return PoseBuilder()
        .Arms({38, 18 - steer, 45, 0}, {38, 18 + steer, 45, 0})
        .Legs({82, 70, 4}, {82, 75, 4})
        .Torso(-8, 0, steer * 0.3f)
        .Head(0, steer * 0.5f, 0)
        .Build();
}

// ---- Hit reactions: the struck part jerks, then the body settles back -------------------------------

enum class Part {
    Head,
    Hips,
    Spine,
    RightUpperLeg,
    LeftUpperLeg,
    RightLeg,
    LeftLeg,
    RightArm,
    LeftArm,
    RightElbow,
    LeftElbow,
};

const char* PartName(Part p) {
    switch (p) {
        case Part::Head:
            return "Head";
        case Part::Hips:
            return "Hips";
        case Part::Spine:
            return "Spine";
        case Part::RightUpperLeg:
            return "RightUpperLeg";
        case Part::LeftUpperLeg:
            return "LeftUpperLeg";
        case Part::RightLeg:
            return "RightLeg";
        case Part::LeftLeg:
            return "LeftLeg";
        case Part::RightArm:
            return "RightArm";
        case Part::LeftArm:
            return "LeftArm";
        case Part::RightElbow:
            return "RightElbow";
        case Part::LeftElbow:
            return "LeftElbow";
    }
    return "";
}

Pose Struck(Part part, const Hold& hold) {
    Arm r = hold.right, l = hold.left;
    PoseBuilder b;
    b.Legs({3, 6}, {3, 6}).Torso(4, 0, 0).Head(0, 0, 0);
    switch (part) {
        case Part::Head:  // snaps back
            b.Head(-40, 10, 8).Torso(-12, 0, 0);
            break;
        case Part::Hips:  // folds over the hips, pushed back
            b.Hips(-4, 0, 0).Torso(48, 0, 0).Head(12, 0, 0).Legs({22, 30}, {22, 30});
            break;
        case Part::Spine:  // chest driven back
            b.Torso(-26, 0, 0).Head(18, 0, 0).Legs({-6, 14}, {10, 18});
            break;
        case Part::RightUpperLeg:  // the thigh is knocked back, the body sags onto the other leg
            b.Legs({-15, 60, 4}, {25, 45}).Hips(0, 0, -6).Torso(14, -14, 0);
            break;
        case Part::LeftUpperLeg:
            b.Legs({25, 45}, {-15, 60, 4}).Hips(0, 0, 6).Torso(14, 14, 0);
            break;
        case Part::RightLeg:  // the knee buckles
            b.Legs({30, 80, 6}, {25, 40}).Hips(0, 0, -6).Torso(18, -10, 0);
            break;
        case Part::LeftLeg:
            b.Legs({25, 40}, {30, 80, 6}).Hips(0, 0, 6).Torso(18, 10, 0);
            break;
        case Part::RightArm:  // the arm is flung out and back
            r = {50, -75, 10, 20};
            b.Torso(0, 0, 22).Head(0, -10, 0);
            break;
        case Part::LeftArm:
            l = {50, -75, 10, 20};
            b.Torso(0, 0, -22).Head(0, 10, 0);
            break;
        case Part::RightElbow:  // the forearm whips up and out
            r = {70, -35, 125, 30};
            b.Torso(0, 0, 12);
            break;
        case Part::LeftElbow:
            l = {70, -35, 125, 30};
            b.Torso(0, 0, -12);
            break;
    }
    b.Arms(r, l);
    return b.Build();
}

constexpr float kHitLength = 0.6f;

Clip HitReaction(const std::string& name, const Pose& rest, const Pose& struck) {
    return {name,
            kHitLength,
            false,
            {{0.f, rest}, {0.1f, struck}, {0.3f, struck}, {kHitLength, rest}},
            {{kHitLength, "BackTheAttack", 0.f}}};
}

// ---- Clips -----------------------------------------------------------------------------------------------

Clip Held(const std::string& name, const Pose& pose, float length = 2.f) {
    return {name, length, true, {{0.f, pose}, {length * 0.5f, Breathing(pose)}, {length, pose}}, {}};
}

Clip Shot(const std::string& name, const Pose& aim, const Pose& kick, float length) {
    return {name, length, false, {{0.f, aim}, {length * 0.2f, kick}, {length, aim}}, {}};
}

Clip Run(const std::string& name, const Hold& hold, bool freeArms) {
    return {name, 0.7f, true, Cycle(RunCycle(hold, freeArms), 0.7f), {}};
}

Clip GetUp(const std::string& name, const Pose& from, const Pose& to) {
    const Pose halfway = With(to, [](PoseBuilder& b) { b.Legs({50, 70}, {20, 40}).Torso(30, 0, 0); });
    return {name, 0.7f, false, {{0.f, from}, {0.35f, halfway}, {0.7f, to}}, {}};
}

std::vector<Clip> WeaponClips(Weapon w, const std::string& prefix) {
    const bool pistol = w == Weapon::Pistol;
    const Pose aim = AimingStance(Aim(w));
    const Pose kick =
        With(AimingStance(Recoil(w)), [](PoseBuilder& b) { b.Torso(-2, 0, -12).Head(-10, 0, 0); });
    const Pose kneel = Kneeling(Aim(w));
    const Pose kneelKick = Kneeling(Recoil(w));
    std::vector<Clip> clips = {
        Held(prefix + "Idle", Standing(Low(w))),
        Held(prefix + "AimingIdle", aim),
        Run(prefix + "Run", Low(w), pistol),
        Held(prefix + "CoverWait", Standing(Ready(w), 0.f), 2.5f),
        Held(prefix + "LowerWallCoverIdle", Crouching(Ready(w))),
        Held(prefix + "KneelingIdle", kneel),
        Shot(prefix + "KneelingFire", kneel, kneelKick, 0.3f),
        GetUp(prefix + "KneelingUp", kneel, Standing(Low(w))),
        Held("CoverShooting" + prefix, LeaningOut(Aim(w)), 1.5f),
        Held("FirstPerson" + prefix + "Idle", aim),
        HitReaction(prefix + "HitReaction", Standing(Low(w)), Struck(Part::Spine, Low(w))),
    };
    if (pistol) {
        clips.push_back(Shot("PistolShooting", aim, kick, 0.3f));
        clips.push_back(Shot("FirstPersonPistolShooting", aim, kick, 0.3f));
    } else {
        clips.push_back(Shot("FiringRifle", aim, kick, 0.2f));
        clips.push_back(Shot("FiringRifle2", aim, kick, 0.15f));
        clips.push_back(Shot("FirstPersonFiringRifle", aim, kick, 0.2f));
        // Walking while firing: a slow run cycle with the rifle on target.
        std::vector<PoseKey> walk = Cycle(RunCycle(Aim(w), false), 1.f);
        for (PoseKey& k : walk) k.pose = With(k.pose, [](PoseBuilder& b) { b.Torso(6, 0, 0); });
        clips.push_back({"WalkAndFiringRifle", 1.f, true, walk, {}});
        clips.push_back({"RifleRunningReload", 0.7f, true, Cycle(RunCycle(Ready(w), false), 0.7f), {}});
    }
    return clips;
}

std::vector<Clip> HitReactions(Weapon w, const std::string& prefix) {
    std::vector<Clip> clips;
    const Hold hold = w == Weapon::Knife ? Low(w) : Aim(w);
    const Pose rest = Standing(hold);
    for (Part p :
         {Part::Head, Part::Hips, Part::Spine, Part::RightUpperLeg, Part::LeftUpperLeg, Part::RightLeg,
          Part::LeftLeg, Part::RightArm, Part::LeftArm, Part::RightElbow, Part::LeftElbow})
        clips.push_back(HitReaction(prefix + PartName(p) + "HitReaction", rest, Struck(p, hold)));
    return clips;
}

std::vector<Clip> KnifeClips() {
    const Pose idle = Standing(Low(Weapon::Knife));
    const Pose stance = AimingStance(Aim(Weapon::Knife));
    const Pose windUp = With(stance, [](PoseBuilder& b) {
        b.Arms({-25, -45, 115, -15}, {60, 30, 95, 0}).Torso(-4, 0, 25).Head(-6, -10, 0);
    });
    const Pose slash = With(stance, [](PoseBuilder& b) {
        b.Arms({40, 25, 10, 10}, {75, -10, 40, 0})
            .Torso(22, 0, -20)
            .Head(4, 10, 0)
            .Legs({-10, 14, 4}, {30, 30, 6});
    });
    return {
        Held("KnifeIdle", idle),
        Run("KnifeRunning", Low(Weapon::Knife), true),
        Held("KnifeAiming", stance),
        // The blade lands at 0.45 s: that is when the strike hurts.
        {"KnifeAttack",
         1.f,
         false,
         {{0.f, stance}, {0.3f, windUp}, {0.45f, slash}, {0.6f, slash}, {1.f, stance}},
         {{0.45f, "OnAttacked", 0.f}}},
    };
}

std::vector<Clip> CarClips() {
    const Pose seated = Seated(0.f);
    const Pose swungOut = With(seated, [](PoseBuilder& b) {
        b.Hips(0, -50, 0).Legs({80, 70, 4}, {60, 40, 20}).Arms({70, 10, 30}, {40, -30, 20}).Head(0, -20, 0);
    });
    const Pose risingUp = With(Standing(Low(Weapon::Pistol)), [](PoseBuilder& b) {
        b.Hips(0, -20, 0).Legs({50, 70, 6}, {15, 30, 10}).Torso(35, 0, 0);
    });
    const Pose standing = Standing(Low(Weapon::Pistol));
    return {
        {"Driving",
         2.f,
         true,
         {{0.f, seated}, {0.7f, Seated(12.f)}, {1.4f, Seated(-8.f)}, {2.f, seated}},
         {}},
        {"CarOut", 1.2f, false, {{0.f, seated}, {0.4f, swungOut}, {0.8f, risingUp}, {1.2f, standing}}, {}},
    };
}

// The reload layer turns the arms and head only, so it plays over whatever the legs do.
Pose ArmsOnly(const Hold& hold, float nod) {
    return PoseBuilder().Arms(hold.right, hold.left).Head(nod, 0, 0).Build();
}

Clip Reload(const std::string& name, Weapon w, float length) {
    const Hold low = Low(w);
    Hold tilted = low;  // weapon tipped up to look into it
    tilted.right.flex += 25;
    tilted.right.inward += 15;
    Hold reach = tilted;  // left hand at the belt for a fresh magazine
    reach.left = {95, 5, 30, 0};
    Hold insert = tilted;  // and up into the weapon
    insert.left = {60, 45, 70, 0};
    return {name,
            length,
            false,
            {{0.f, ArmsOnly(low, 10)},
             {length * 0.2f, ArmsOnly(tilted, 25)},
             {length * 0.4f, ArmsOnly(reach, 25)},
             {length * 0.65f, ArmsOnly(insert, 25)},
             {length * 0.8f, ArmsOnly(tilted, 20)},
             {length, ArmsOnly(low, 10)}},
            // The reload is done at the clip's end, and the layer fades back to rest.
            {{length, "ReloadingComplate", 0.f}}};
}

}  // namespace

std::vector<ClipLayer> HumanoidClipLayers() {
    ClipLayer body{"Base Layer", 1.f, "PistolIdle", {}};
    for (auto&& list :
         {WeaponClips(Weapon::Pistol, "Pistol"), WeaponClips(Weapon::Rifle, "Rifle"), KnifeClips(),
          HitReactions(Weapon::Pistol, "Pistol"), HitReactions(Weapon::Rifle, "Rifle"),
          HitReactions(Weapon::Knife, "Knife"), CarClips()})
        body.clips.insert(body.clips.end(), list.begin(), list.end());
    // Over a low wall every weapon aims the same way.
    body.clips.push_back(Held("LowerWallCoverShooting", OverTheWall(Aim(Weapon::Pistol)), 1.5f));

    ClipLayer reloading{"Reloading", 0.f, "", {}};
    reloading.clips = {Reload("PistolReloading", Weapon::Pistol, 1.5f),
                       Reload("RifleReloading", Weapon::Rifle, 2.2f)};
    return {body, reloading};
}

}  // namespace ks::tool
