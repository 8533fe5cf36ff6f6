#include "player/PlayerLinkInstall.h"

#include "enemies/PlayerLink.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

namespace ks {

namespace {

PlayerLink::Stance StanceOf(const Transform& player) {
    PlayerLink::Stance stance;
    if (const auto* controller = player.gameObject().GetComponent<PlayerController>())
        stance.state = controller->ActiveState();
    if (const auto* movement = player.gameObject().GetComponent<PlayerMovement>())
        stance.activeCover = movement->ActiveCover();
    return stance;
}

void CountKill(Transform& player) {
    if (auto* controller = player.gameObject().GetComponent<PlayerController>()) controller->AddKill();
}

}  // namespace

void InstallPlayerLink() {
    PlayerLink::stanceOf = &StanceOf;
    PlayerLink::enemyKilled = &CountKill;
}

}  // namespace ks
