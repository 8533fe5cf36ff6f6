// The window's side of the command line and the runner: screenshot flags come in pairs, and a run that
// wants a window where none can be opened says so in one line and exits 2.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/runner/GameRunner.h"
#include "engine/runner/RunOptions.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

// The first file goes with the first time and the second with the second: a.png at 0.5 s, b.png at
// 12 s.
TEST(WindowCommandLineTest, ScreenshotsPairFilesWithTimesInOrder) {
    const char* args[] = {"kerbside", "--headless",   "--screenshot", "a.png",           "--screenshot-at",
                          "0.5",      "--screenshot", "b.png",        "--screenshot-at", "12"};
    CommandLineResult r = ParseCommandLine(10, args);
    ASSERT_TRUE(r.options) << r.message;
    ASSERT_EQ(r.options->screenshots.size(), 2u);
    EXPECT_EQ(r.options->screenshots[0].file, "a.png");
    EXPECT_EQ(r.options->screenshots[0].at, 0.5);
    EXPECT_EQ(r.options->screenshots[1].file, "b.png");
    EXPECT_EQ(r.options->screenshots[1].at, 12.0);

    struct Case {
        const char* name;
        std::vector<const char*> args;
    };
    // Each entry breaks the pairing in its own way. In the last one the flag takes a single value,
    // so b.png is left over as a stray argument.
    const Case bad[] = {
        {"a file without its time", {"kerbside", "--screenshot", "a.png"}},
        {"a time without its file", {"kerbside", "--screenshot-at", "1"}},
        {"a negative time", {"kerbside", "--screenshot", "a.png", "--screenshot-at", "-1"}},
        {"two files in one flag", {"kerbside", "--screenshot", "a.png", "b.png", "--screenshot-at", "1"}},
    };
    for (const Case& c : bad) {
        CommandLineResult b = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_FALSE(b.options) << c.name;
        EXPECT_EQ(b.exitCode, 2) << c.name;
        EXPECT_EQ(b.message.find('\n'), std::string::npos) << c.name << ": one line: " << b.message;
    }
    const char* help[] = {"kerbside", "--help"};
    EXPECT_NE(ParseCommandLine(2, help).message.find("--screenshot-at"), std::string::npos);
}

// Runs the game twice under the dummy driver, first windowed and then headless with a screenshot,
// and expects status 2 from both.
TEST(WindowRunTest, WithoutADisplayAWindowedRunExitsTwo) {
    // SDL's dummy driver opens no GL window: as a machine without a display.
    const char* before = getenv("SDL_VIDEODRIVER");
    // Copied before setenv, because changing the variable may invalidate the pointer that getenv
    // returned.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const fs::path root = fs::path(testing::TempDir()) / ("ks-nodisplay-" + std::to_string(::getpid()));
    fs::create_directories(root);
    RunOptions options;
    options.assets = root.string();
    options.dataDir = root.string();
    // A trace is requested so that its absence afterwards shows the run was refused before the
    // trace file was opened.
    options.trace = (root / "trace.jsonl").string();
    testing::internal::CaptureStderr();
    const int status = RunGame(options, GameHooks{});
    const std::string said = testing::internal::GetCapturedStderr();
    options.headless = true;
    options.screenshots = {{(root / "shot.png").string(), 0.0}};
    const int headlessStatus = RunGame(options, GameHooks{});
    // Restored before the checks so that later tests see the original environment. A variable that
    // was not set is removed, since setting it to "" would not be the same state.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 2);
    // One newline in the captured text means exactly one line of output.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("--headless"), std::string::npos) << "it says what to do instead: " << said;
    EXPECT_FALSE(fs::exists(root / "trace.jsonl")) << "nothing of the run starts";
    EXPECT_EQ(headlessStatus, 2) << "screenshots need the GL context too";
    // The checks above are EXPECTs, which do not return on failure, so this clean-up is still
    // reached.
    fs::remove_all(root);
}

}  // namespace
}  // namespace ks
