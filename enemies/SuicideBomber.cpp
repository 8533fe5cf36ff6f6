/*
 * Handles a hit without calling the base version: damage either leaves the bomber running with a
 * number shown, or finishes its whole death within this call.
 */
#include "enemies/SuicideBomber.h"

#include "core/ActionManager.h"
#include "enemies/BigBomb.h"
#include "engine/tween/Tween.h"

namespace ks {

void SuicideBomber::Shooted(float damage, MainAnimations /*hitReactionsAnim*/, bool& diedOut) {
    const float taken = TakeDamage(damage);
    if (health > 0.f) {
        ShowGhostText(taken);
        diedOut = false;
        return;
    }
    died = true;
    diedOut = true;
    // The run in EnemyMovementBase::Move carries this same id, so its arrival is cancelled too.
    Tween::Kill(TweenId(gameObject()));
    ReportToWave();
    CountKill();
    if (GameObject* bomb =
            ActionManager::GetItemFromPool.Call(PoolType::BigBomb, transform().Position(), nullptr))
        if (BigBomb* blast = bomb->GetComponent<BigBomb>()) blast->Initialize();
    gameObject().SetActive(false);
}

}  // namespace ks
