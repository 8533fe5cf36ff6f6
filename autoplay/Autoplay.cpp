/*
 * Builds the bot from the run's options, passing on the level count and the switch for memory
 * lines.
 */
#include "autoplay/Autoplay.h"

#include <unistd.h>

#include "autoplay/AutoplayBot.h"

namespace ks::autoplay {

std::unique_ptr<RunPilot> MakePilot(const RunOptions& options) {
    auto bot = std::make_unique<AutoplayBot>(options.levels, isatty(STDERR_FILENO) != 0);
    bot->ReportMemoryPerLevel(options.memoryPerLevel);
    return bot;
}

}  // namespace ks::autoplay
