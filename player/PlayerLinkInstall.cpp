#include "player/PlayerLinkInstall.h"

#include "enemies/PlayerLink.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

namespace ks {

namespace {

// Every enemy asks for the stance every physics step, and a type lookup walks the player's components:
// the last player's two are kept weakly and found again when the player changes or one goes (a
// component's object never changes, and one added later sits behind the found one).
struct StanceSources {
    int playerId = 0;
    Ref<PlayerController> controller;
    Ref<PlayerMovement> movement;
};

template <class T>
T* Cached(Ref<T>& cached, const GameObject& player, bool samePlayer) {
    T* found = samePlayer ? cached.Get() : nullptr;
    if (found && !found->IsDestroyPending()) return found;
    found = player.GetComponent<T>();
    cached.Reset(found);
    return found;
}

PlayerLink::Stance StanceOf(const Transform& player) {
    static StanceSources sources;
    const GameObject& object = player.gameObject();
    const bool samePlayer = sources.playerId == object.GetInstanceID();
    sources.playerId = object.GetInstanceID();
    PlayerLink::Stance stance;
    if (const auto* controller = Cached(sources.controller, object, samePlayer))
        stance.state = controller->ActiveState();
    if (const auto* movement = Cached(sources.movement, object, samePlayer))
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
