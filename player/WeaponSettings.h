#pragma once
// WeaponSettings: a gun's firing mode, damage, fire rate and magazine, authored inside each gun
// template's WeaponController. Every gun instance has its own copy, so the magazine belongs to the gun.

#include <cstdint>

#include "core/EnumController.h"

namespace ks {

struct WeaponSettings {
    GunFireType gunFireType = GunFireType::Single;
    // Health points handed to the target per bullet (per strike for hand weapons).
    float damage = 0.f;
    // Seconds between automatic shots (between strikes for hand weapons).
    float fireRate = 0.f;
    // Magazine size.
    int32_t bulletLimit = 0;
    // Cartridges left; a gun starts with a full magazine.
    int32_t bulletCount = 0;
};

}  // namespace ks
