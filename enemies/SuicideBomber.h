#pragma once
// SuicideBomber: an enemy with no gun that runs to its cover wall and blows up there; shot dead on the
// way, it blows up where it falls.
// Design notes:
// - It shows no hit reaction and no health bar (the bar's scale still follows its health) and keeps
//   running while it is shot. Its death tells its wave, sets off a BigBomb at its position and switches
//   its object off, model and all: it leaves no body.
// - At its cover the base's arrival sets off the first blast, which reaches its own body parts; the hits
//   that use up its health then set off the second one. Only a bomber the player shot dead counts as a
//   kill.

#include "enemies/EnemyBase.h"

namespace ks {

class SuicideBomber : public EnemyBase {
public:
    void Shooted(float damage, MainAnimations hitReactionsAnim, bool& died) override;
};

}  // namespace ks
