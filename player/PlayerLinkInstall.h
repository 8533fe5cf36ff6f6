#pragma once
// Tells the enemies how to read the player's stance and count its kills (enemies/PlayerLink.h), so the
// enemies never include the player's classes. Installed once with the player's types.

namespace ks {
void InstallPlayerLink();
}  // namespace ks
