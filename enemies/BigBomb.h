#pragma once
// BigBomb: the pooled explosion of a suicide bomber: every hittable thing within 2 m takes 50.
// Design notes:
// - Initialize blasts at once: each collider reaching into the sphere (all layers, in the physics'
//   stable order) whose object has an IFireable gets one hit, so an enemy is struck once per body part
//   and armour piece in range. A hit may set off another bomb (a bomber dying in the blast); that one has
//   its own list, so this blast finishes its own.
// - The bomb goes back to its pool 0.2 s later; its look comes from its template.
// - The overlap list is kept between blasts and starts with room for a crowd's body parts, so a blast
//   allocates nothing.

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace ks {

class BigBomb : public Component {
public:
    static constexpr float kRadius = 2.f;
    static constexpr float kDamage = 50.f;
    static constexpr float kReturnDelay = 0.2f;

    void Initialize();
    void Awake() override;

private:
    std::vector<Collider*> hits_;
};

}  // namespace ks
