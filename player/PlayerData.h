#pragma once
// PlayerData: the player's health and kill count, a plain record authored with the PlayerController
// that owns it; the combat HUD reads it through the controller.

#include <cstdint>

namespace ks {

struct PlayerData {
    // Kills shown on the HUD; PlayerController::AddKill counts one per enemy death.
    int32_t killedEnemyCount = 0;
    // Current health; set to playerHealthMax when the player is created. May fall below zero.
    float playerHealth = 0.f;
    // Full health.
    float playerHealthMax = 500.f;
};

}  // namespace ks
