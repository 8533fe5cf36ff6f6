// The one translation unit that includes CLI11 (it is slow to compile).
#include <CLI/CLI.hpp>

#include "engine/runner/RunOptions.h"

namespace ks {

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    RunOptions options;
    CLI::App app{"Kerbside: a street-fight cover shooter with a merge screen between fights."};
    app.footer(
        "Example:\n"
        "  kerbside --headless --seed 7 --duration 30 --script tests/scenarios/start-fight.json --trace -\n"
        "runs 30 game seconds without a window from the repository root, presses the start button after a "
        "second and prints the event trace.");
    app.add_flag(
        "--headless", options.headless,
        "Run without a window on the deterministic clock (else a window on the real clock; without a "
        "display the run says so and exits 2)");
    uint64_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random generator (default 1 when headless)");
    app.add_option("--fps", options.fps, "Frames per second of the headless clock (default 60)")
        ->check(CLI::Range(1, 1000));
    double duration = 0;
    auto* durationOption =
        app.add_option(
               "--duration", duration,
               "Game seconds to run (default: the script's, else 60 headless, until closed in a window)")
            ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Folder of prefs.json and GameData.json (default $XDG_DATA_HOME/kerbside or "
                   "~/.local/share/kerbside)");
    app.add_option("--assets", options.assets, "Folder of the game's assets (default ./assets)");
    app.add_option("--script", options.script, "Scenario script (JSON) to play")->check(CLI::ExistingFile);
    app.add_option("--trace", options.trace,
                   "Write the event trace (JSON Lines) to FILE, or - for standard output");
    app.add_option("--dump-scene", options.dumpScene,
                   "Write the live scene at exit to FILE, in the asset format");
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    app.add_option("--screenshot", shotFiles,
                   "Write the drawn frame to FILE (PNG); repeatable, each with its --screenshot-at")
        ->allow_extra_args(false);
    app.add_option("--screenshot-at", shotTimes, "Game seconds of the matching --screenshot")
        ->allow_extra_args(false)
        ->check(CLI::NonNegativeNumber);

    CommandLineResult result;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = e.what();
        return result;
    }
    if (shotFiles.size() != shotTimes.size()) {
        result.exitCode = 2;
        result.message = "each --screenshot needs one --screenshot-at (got " +
                         std::to_string(shotFiles.size()) + " files and " + std::to_string(shotTimes.size()) +
                         " times)";
        return result;
    }
    for (size_t i = 0; i < shotFiles.size(); ++i) options.screenshots.push_back({shotFiles[i], shotTimes[i]});
    if (*seedOption) options.seed = seed;
    if (*durationOption) options.duration = duration;
    result.options = options;
    return result;
}

}  // namespace ks
