#pragma once
// RunOptions: what the `kerbside` command line asks of a run.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ks {

// A PNG of the drawn frame, written at the first frame whose game time reaches `at`.
struct ScreenshotOption {
    std::string file;
    double at = 0.0;
};

// An option the game adds to the command line (`--level-list ASSET`): a name, a value and a line of help.
// The runner knows nothing of what it means; its value reaches the game's hooks in RunOptions::gameOptions.
struct GameOption {
    std::string name;  // with its dashes: "--level-list"
    std::string help;
    std::string valueName = "VALUE";  // as the help shows the value: "ASSET"
};

struct RunOptions {
    bool headless = false;         // else a window on the real clock
    std::optional<uint64_t> seed;  // default: 1 when headless, else drawn from the system
    int fps = 60;                  // of the headless clock
    // Game seconds; default: the script's, else 60 headless and until the window closes in a window.
    std::optional<double> duration;
    std::string dataDir;  // empty: the platform's data folder
    std::string assets = "assets";
    std::string script;     // scenario file, or empty
    std::string trace;      // trace file, "-" for standard output, or empty
    std::string dumpScene;  // where to write the live scene at exit, or empty
    std::vector<ScreenshotOption> screenshots;
    bool autoplay = false;        // the bot plays (see GameHooks::autoplay)
    int levels = 3;               // levels the bot plays
    bool memoryPerLevel = false;  // the bot prints the resident memory after each level (soak runs)
    bool stats = false;           // print the frame figures at the end (FrameStats.h)
    // The values given to the game's own options, by name ("--level-list"); absent when not given.
    std::map<std::string, std::string> gameOptions;
};

// The outcome of reading the command line: options to run, or an exit status and its message.
struct CommandLineResult {
    std::optional<RunOptions> options;
    int exitCode = 0;
    std::string message;  // for --help the help text; for errors a one-line reason
};

// Parses argv with the game's options besides the runner's; --help, unknown flags and bad values yield
// no options (status 0 for help, 2 otherwise).
CommandLineResult ParseCommandLine(int argc, const char* const* argv,
                                   const std::vector<GameOption>& gameOptions = {});

}  // namespace ks
