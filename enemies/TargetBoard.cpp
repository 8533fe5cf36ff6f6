/*
 * Hands a bullet back to its pool on contact.
 */
#include "enemies/TargetBoard.h"

#include "player/Bullet.h"

namespace ks {

void TargetBoard::OnInteractBullet(Bullet& bullet) {
    bullet.ReturnPool();
}

}  // namespace ks
