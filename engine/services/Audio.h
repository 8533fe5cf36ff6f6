#pragma once
// Audio: the global pause switch of all sound. It lives for the process (across scene loads); sound
// playback, when there is any, checks it.

namespace ks::Audio {

void SetPaused(bool paused);
bool Paused();

}  // namespace ks::Audio
