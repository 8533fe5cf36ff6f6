#pragma once
// PlayerLink: what the enemies read of the player and tell it, without including the player's classes.
// Design notes:
// - The enemies find the player through the hub's GetPlayerTransform. What they need beyond its
//   transform (its view state and the cover it stands at, for aiming and facing; a kill, for the HUD's
//   count) comes through the two function pointers here, which the player's side installs once:
//     PlayerLink::stanceOf = &PlayerController::StanceOf;   PlayerLink::enemyKilled =
//     &PlayerController::AddKill;
//   (any function of these signatures will do, a captureless lambda too).
// - Not installed, the player counts as standing in the open in third person, and kills go nowhere.
// - Strikes reach the player as bullets do, through its IFireable, which subtracts the damage.

#include "core/EnumController.h"

namespace ks {

class CoverWall;
class Transform;

namespace PlayerLink {

// The player's view state and the cover it stands at or runs to (none before its first run).
struct Stance {
    PlayerState state = PlayerState::ThirdPerson;
    const CoverWall* activeCover = nullptr;
};

using StanceReader = Stance (*)(const Transform& player);
using KillCounter = void (*)(Transform& player);

// Reads the player's stance; null: the default stance.
inline StanceReader stanceOf = nullptr;
// Called once for each enemy the player killed; null: not counted.
inline KillCounter enemyKilled = nullptr;

inline Stance StanceOf(const Transform* player) {
    return player && stanceOf ? stanceOf(*player) : Stance{};
}

}  // namespace PlayerLink
}  // namespace ks
