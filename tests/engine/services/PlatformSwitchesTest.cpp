// Haptics pulses are counted and reported only while enabled; the audio pause is a plain global switch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"

namespace ks {
namespace {

// Switches haptics off for the third of four pulses: two selections and one light impact are
// counted, and the listener hears those three in order. Counts, listener and switch are global, so
// the test resets the counts before and after.
TEST(Haptics, PulsesCountAndReachTheListenerOnlyWhileEnabled) {
    std::vector<Haptics::Pulse> heard;
    Haptics::SetListener([&](Haptics::Pulse p) { heard.push_back(p); });
    Haptics::ResetCounts();
    Haptics::SetEnabled(true);
    Haptics::Selection();
    Haptics::LightImpact();
    Haptics::SetEnabled(false);
    Haptics::Selection();
    Haptics::SetEnabled(true);
    Haptics::Selection();
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::Selection), 2);
    EXPECT_EQ(Haptics::Count(Haptics::Pulse::LightImpact), 1);
    EXPECT_EQ(heard, (std::vector<Haptics::Pulse>{Haptics::Pulse::Selection, Haptics::Pulse::LightImpact,
                                                  Haptics::Pulse::Selection}));
    // The listener holds a reference to the local vector, so it has to go before the test returns.
    Haptics::SetListener({});
    Haptics::ResetCounts();
}

TEST(Audio, PauseSwitchHoldsItsValue) {
    Audio::SetPaused(true);
    EXPECT_TRUE(Audio::Paused());
    Audio::SetPaused(false);
    EXPECT_FALSE(Audio::Paused());
}

}  // namespace
}  // namespace ks
