// The one translation unit that includes CLI11 (it is slow to compile).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/runner/RunOptions.h"

namespace ks {
namespace {

// Exactly the decimal numbers 0 to 2^64 - 1: no sign, no exponent, nothing after the digits (a seed of -1,
// 2^64 or 1e23 must not quietly become some other seed).
bool ParseSeed(const std::string& text, uint64_t& seed) {
    // from_chars stops at the first character that isn't a digit, so "1e23" ends after the 1 and
    // fails the end check, while 2^64 fails with an out-of-range error. `seed` may be written even
    // when the result is false, as with "12x".
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, seed);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Whether the scene dump can be written at `path`, checked before the run so a long run is not lost to a
// typo at its end; "" when it can.
std::string DumpPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    // The error_code overloads keep the filesystem queries from throwing; a query that fails
    // counts as "no".
    std::error_code ec;
    if (path.empty()) return "expected a file name";
    if (fs::is_directory(path, ec)) return path + " is a folder";
    // A bare name such as "scene.json" has no parent path, so the current folder is checked
    // instead.
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (!fs::is_directory(folder, ec)) return "no folder " + folder + " to write " + path + " in";
    // An existing file needs write permission itself; a new one needs it on the folder. Nothing is
    // created by the check.
    if (fs::exists(path, ec) ? access(path.c_str(), W_OK) != 0 : access(folder.c_str(), W_OK) != 0)
        return path + " cannot be written";
    return "";
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv,
                                   const std::vector<GameOption>& gameOptions) {
    // CLI11 keeps references to the fields and locals bound below and fills them in app.parse, so
    // they all have to outlive that call.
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
    // Kept as text so that ParseSeed's stricter rules decide what is accepted; the validator
    // reports a bad value during parsing.
    std::string seedText;
    auto* seedOption = app.add_option("--seed", seedText,
                                      "Seed of the random generator, 0 to 2^64 - 1 (default 1 when headless)")
                           ->check(CLI::Validator(
                               [](std::string& text) {
                                   uint64_t ignored = 0;
                                   return ParseSeed(text, ignored)
                                              ? std::string()
                                              : "expected a whole number from 0 to 2^64 - 1";
                               },
                               "SEED"));
    // The lower bound of 1 also keeps the frame length, 1.0 / fps, finite in the duration check
    // further down.
    app.add_option("--fps", options.fps, "Frames per second of the headless clock (default 60)")
        ->check(CLI::Range(1, 1000));
    // Held apart from the options so that options.duration is set only when the flag was given and
    // has passed its check.
    double duration = 0;
    auto* durationOption = app.add_option(
        "--duration", duration,
        "Game seconds to run, at least one frame (default: the script's, else 60 headless, until "
        "closed in a window)");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of prefs.json and GameData.json (default $XDG_DATA_HOME/kerbside or "
                   "~/.local/share/kerbside)");
    app.add_option("--assets", options.assets, "Folder of the game's assets (default ./assets)");
    app.add_option("--script", options.script, "Scenario script (JSON) to play")->check(CLI::ExistingFile);
    app.add_option("--trace", options.trace,
                   "Write the event trace (JSON Lines) to FILE, or - for standard output");
    // A CLI11 validator returns an empty string for a valid value, which is what DumpPathProblem
    // gives.
    app.add_option("--dump-scene", options.dumpScene,
                   "Write the live scene at exit to FILE, in the asset format")
        ->check(CLI::Validator([](std::string& path) { return DumpPathProblem(path); }, "FILE"));
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    // With extra arguments off, each flag takes exactly one value, so files and times can be
    // paired by position.
    app.add_option("--screenshot", shotFiles,
                   "Write the drawn frame to FILE (PNG); repeatable, each with its --screenshot-at")
        ->allow_extra_args(false);
    app.add_option("--screenshot-at", shotTimes, "Game seconds of the matching --screenshot")
        ->allow_extra_args(false)
        ->check(CLI::NonNegativeNumber);

    auto* autoplayFlag = app.add_flag(
        "--autoplay", options.autoplay,
        "A bot plays the game through the pointer and keys and prints a row per level (in a fresh data "
        "folder unless --data-dir is given; headless unless --window)");
    // Not part of RunOptions: its one effect is to stop --autoplay from switching to headless
    // after parsing.
    bool window = false;
    app.add_flag("--window", window, "With --autoplay: watch the bot play in a window")->needs(autoplayFlag);
    app.add_option("--levels", options.levels, "Levels the bot plays (default 3)")
        ->check(CLI::Range(1, 1000))
        ->needs(autoplayFlag);
    app.add_flag("--memory-per-level", options.memoryPerLevel,
                 "With --autoplay: print the resident memory after each level to standard error (soak runs)")
        ->needs(autoplayFlag);
    // The other option is looked up by name, so --script must already have been added.
    autoplayFlag->excludes("--script");
    app.add_flag(
        "--stats", options.stats,
        "At the end, print to standard output (after the bot's table) one line per figure, each "
        "\"stats: LABEL: VALUES\": frames; frame ms of logic and physics (median, p99, max, mean; the "
        "pilot's input and the drawing left out) and heap allocations per frame (operator new and "
        "Bullet's), each over the whole run and in the game's fights after the first 60 frames of "
        "each; the pilot's own time per frame; game seconds per wall second of the frame loop (the whole "
        "game "
        "with the bot: --headless --autoplay --levels 8 --stats)");

    // The game's own options: a value each, kept apart from the runner's.
    std::vector<std::string> gameValues(gameOptions.size());
    // Each option is bound to its element of gameValues, which has its full size by now; growing
    // it later would move the strings away from under CLI11. gameFlags[i] belongs to
    // gameOptions[i].
    std::vector<CLI::Option*> gameFlags;
    for (size_t i = 0; i < gameOptions.size(); ++i)
        gameFlags.push_back(app.add_option(gameOptions[i].name, gameValues[i], gameOptions[i].help)
                                ->type_name(gameOptions[i].valueName));

    CommandLineResult result;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first or asking for help
        // would end with exit code 2. The exit code keeps its default here.
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = e.what();
        return result;
    }
    // Without --window the bot runs headless; with it, an explicit --headless still holds.
    if (options.autoplay && !window) options.headless = true;
    // Copies only the options that were given, so a missing key means "not given", which differs
    // from an empty value.
    for (size_t i = 0; i < gameOptions.size(); ++i)
        if (*gameFlags[i]) options.gameOptions[gameOptions[i].name] = gameValues[i];
    // CLI11 checks each list alone, so the counts are compared here: two files with one time are
    // refused.
    if (shotFiles.size() != shotTimes.size()) {
        result.exitCode = 2;
        result.message = "each --screenshot needs one --screenshot-at (got " +
                         std::to_string(shotFiles.size()) + " files and " + std::to_string(shotTimes.size()) +
                         " times)";
        return result;
    }
    for (size_t i = 0; i < shotFiles.size(); ++i) options.screenshots.push_back({shotFiles[i], shotTimes[i]});
    if (*seedOption) {
        uint64_t seed = 0;
        // The result can be ignored because the validator already accepted this text during
        // parsing.
        ParseSeed(seedText, seed);
        options.seed = seed;
    }
    if (*durationOption) {
        // Checked after parsing, against the frame length of --fps; NaN and infinity pass a "> 0" test.
        const double frame = 1.0 / options.fps;
        // The 1e-9 allows for a rounded frame length: at 60 fps 0.016666666 passes although it is
        // just under 1/60, while 0.016 is refused.
        if (!std::isfinite(duration) || duration < frame - 1e-9) {
            result.exitCode = 2;
            result.message = "--duration: expected a finite number of game seconds of at least one frame (" +
                             std::to_string(frame) + " s at " + std::to_string(options.fps) + " fps), got " +
                             durationOption->results().front();
            return result;
        }
        options.duration = duration;
    }
    // Set only once every check has passed; the earlier returns for help and errors leave
    // result.options untouched.
    result.options = options;
    return result;
}

}  // namespace ks
