#pragma once
// FightPilot: the bot in a fight. From cover it taps "Fire Button", drags the view until the nearest
// living enemy's body is under the crosshair, and fires as the gun wants: a release per shot for a
// Single gun (at most one every kShotGap seconds, only while the crosshair shows a target), the pointer
// held down for SemiAuto and Auto guns while the target is in sight. It presses J when the magazine is
// empty and waits for the reload, and taps "Medkit Button" when health falls below kMedkitBelow of full.
// Design notes:
// - It reads the scene as a player reads the screen: where the enemies' bodies are (their chest, head
//   and hips colliders through the main camera, and whether the line of sight to them is free), the
//   crosshair's colour, the health bar and the magazine counter, the player's state (running, in cover,
//   aiming). It writes nothing but the pointer and keys.
// - Like a person it needs a moment: a target that has just come into sight is fired at kReaction
//   seconds later. Holding an automatic gun is firing it, so with nothing in sight the finger is lifted.
// - Counting: a shot is a cartridge leaving the magazine; a hit is a shot fired while the crosshair is
//   red (on something hittable); a kill is an enemy of the level that has died; health is sampled every
//   frame.
// - Enemies of the level are collected once per level (weak handles) into storage that is reused, and
//   an enemy's parts are looked up once, when its body is there, so a frame of the fight allocates
//   nothing.
// - The target is the nearest enemy in sight, else the nearest one. Enemies are tried nearest first and
//   the look stops once none left can be nearer than the best in sight, so a street of 200 enemies costs
//   a few rays a frame rather than three for each of them.
// - A frame's look works out each part's centre once (the matrices of one skeleton shared by its three
//   parts) and the rays reuse them; the main camera is looked up once a frame.

#include <array>
#include <vector>

#include "autoplay/AimMath.h"
#include "autoplay/Finger.h"
#include "autoplay/LevelTable.h"
#include "autoplay/Seen.h"
#include "autoplay/WorldPoints.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace ks {
class Camera;
class Collider;
class EnemyBase;
class PlayerController;
class PlayerMovement;
class Scene;
}  // namespace ks

namespace ks::autoplay {

class FightPilot {
public:
    static constexpr double kShotGap = 0.7;       // seconds between two aimed Single shots
    static constexpr double kReaction = 0.6;      // seconds from a target showing to the first shot at it
    static constexpr double kTapGap = 1.2;        // seconds between two taps on the fire button
    static constexpr double kReloadPatience = 4;  // seconds to wait for a reload before aiming anyway
    static constexpr float kMedkitBelow = 0.4f;   // of full health
    static constexpr double kMedkitGap = 2;       // seconds between two medkits
    static constexpr float kOnTarget = 30.f;      // pixels from the crosshair that count as on target

    // A new level: forget the last one's enemies and counters.
    void Begin(const Scene& scene, LevelRow& row);
    // Every frame of the level (also while the finger is busy): the counters.
    void Watch(const Scene& scene, LevelRow& row);
    // One frame of the fight, when the finger is free.
    void Step(const Scene& scene, double now, Finger& finger, LevelRow& row);

private:
    struct Tracked {
        Ref<EnemyBase> enemy;
        std::array<Ref<Collider>, 3> parts;  // chest, head, hips: found once the enemy has its body
        bool died = false;
    };

    PlayerController* Player(const Scene& scene);
    const PlayerMovement* Movement(const PlayerController& player);
    static constexpr std::array<const char*, 3> kAimedParts = {"mixamorig:Spine1", "mixamorig:Head",
                                                               "mixamorig:Hips"};
    // A living enemy with a body in this frame's look, with where its parts are.
    struct Candidate {
        float bound;                // distance to the enemy's nearest part: no part of it is nearer
        size_t index;               // into enemies_
        std::array<bool, 3> there;  // the part is there and enabled
        std::array<Vector3, 3> centres;
        std::array<float, 3> distances;  // of the centres from the eye
    };

    static bool FindParts(Tracked& tracked);
    // The candidate for an enemy: its parts' centres and distances; false when it has no part to aim at.
    bool Look(size_t index, const Vector3& eye, Candidate& candidate);
    // Whether the first of the enemy's parts (chest, head, hips) is in sight; the point to aim at (that
    // part, else the chest) and its distance, 0 when it has no part to aim at.
    static bool Sight(const Tracked& tracked, const Candidate& candidate, const Vector3& eye, Vector3& point,
                      float& distance);
    // The nearest living enemy with a body, preferring one in sight; its aim point.
    bool ChooseTarget(const Vector3& eye, Vector3& aim);
    void Aim(const Camera& camera, const Vector3& aim, Finger& finger, bool& onTarget);
    void LetGo(Finger& finger);

    Ref<PlayerController> player_;
    Ref<PlayerMovement> movement_;  // the player's, found with it
    std::vector<Tracked> enemies_;
    std::vector<Candidate> candidates_;  // reserved per level
    WorldPoints points_;                 // one enemy's part matrices at a time
    Seen fireButton_{"Fire Button"}, medkitButton_{"Medkit Button"};
    int lastBullets_ = -1;
    double lastTap_ = -100, lastShot_ = -100, lastMedkit_ = -100, reloadAt_ = -100;
    bool reloading_ = false;
    bool targetInSight_ = false;
    Ref<EnemyBase> target_;
    double seenSince_ = -1, now_ = 0;
};

}  // namespace ks::autoplay
