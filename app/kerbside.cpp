// kerbside: runs the game. See `kerbside --help`.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/KerbsideHooks.h"
#include "engine/heapcount/HeapCount.h"
#include "engine/runner/GameRunner.h"
#include "engine/runner/RunOptions.h"

namespace {

// The bot plays in a data folder of its own unless one is given: its run starts from level 1 on an
// empty grid, so a seed gives the same table every time, and a person's save is left alone.
class ScratchDataFolder {
public:
    explicit ScratchDataFolder(ks::RunOptions& options) {
        if (!options.autoplay || !options.dataDir.empty()) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        options.dataDir = path_;
    }
    ~ScratchDataFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    ks::GameHooks hooks = ks::app::KerbsideHooks();
    hooks.heapAllocations = ks::heap::Allocations;
    ks::CommandLineResult parsed = ks::ParseCommandLine(argc, argv, hooks.options);
    if (!parsed.options) {
        if (parsed.exitCode == 0) {
            std::fputs(parsed.message.c_str(), stdout);
        } else {
            std::fprintf(stderr, "kerbside: %s\n", parsed.message.c_str());
        }
        return parsed.exitCode;
    }
    ks::RunOptions options = *parsed.options;
    const ScratchDataFolder scratch(options);
    return ks::RunGame(options, hooks);
}
