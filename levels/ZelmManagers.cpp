/*
 * Passes start-up on to the level list, when one is available.
 */
#include "levels/ZelmManagers.h"

namespace ks {

void ZelmManagers::Awake() {
    if (ks::LevelManager* levels = LevelManager()) levels->LevelManagerAwake();
}

}  // namespace ks
