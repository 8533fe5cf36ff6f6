/*
 * Holds one pause flag, initially false, behind a setter and getter.
 */
#include "engine/services/Audio.h"

namespace ks::Audio {
namespace {
bool paused = false;
}  // namespace

void SetPaused(bool value) {
    paused = value;
}
bool Paused() {
    return paused;
}

}  // namespace ks::Audio
