#pragma once
// TargetBoard: a board in the level that swallows the bullets that touch it: each goes back to its pool
// at once, hurting nothing.

#include "core/Interfaces.h"
#include "engine/scene/Component.h"

namespace ks {

class TargetBoard : public Component, public ICollisionBullet {
public:
    void OnInteractBullet(Bullet& bullet) override;
};

}  // namespace ks
