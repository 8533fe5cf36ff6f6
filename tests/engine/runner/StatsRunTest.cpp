// Whole headless runs with --stats and with the game's own options: the figures are printed after the
// pilot's report, the pilot's work is left out of the frame's allocations, the game's phase is measured
// once warm; a game option reaches the game's hooks, and a refusal there stops the run with status 2.
// Allocations are counted by a stand-in counter the test bumps, so the counts are exact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/TypeRegistry.h"
#include "engine/runner/GameRunner.h"
#include "engine/runner/RunOptions.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

// The component and the pilot both add to this, and the heapAllocations hook reads it. It outlives
// each test, so SetUp sets it back to zero.
uint64_t g_counted = 0;  // the stand-in for the program's operator new count

// Engine work that "allocates" once a frame.
class AllocatesEachFrame : public Component {
public:
    void Update() override { ++g_counted; }
};

// A pilot that "allocates" three times a frame and reports a line.
class BusyPilot final : public RunPilot {
public:
    void FeedInput(Scene&) override { g_counted += 3; }
    // Since the pilot never finishes and its limit is 60 s, the 2 s duration from Options() is
    // what ends the run.
    bool Finished() const override { return false; }
    int Finish() override {
        std::fputs("pilot report\n", stdout);
        return 0;
    }
    double TimeLimit() const override { return 60; }
};

// The name must equal the "type" string in the scene file that SetUp writes, since that string is
// all the scene has to identify the component.
void RegisterTestTypes(TypeRegistry& r) {
    r.Component<AllocatesEachFrame>("AllocatesEachFrame");
}

// A final newline adds no empty entry, because getline fails once nothing is left to read.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string LineOf(const std::string& text, const std::string& label) {
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test. The first matching line wins, and a missing label gives "", so a comparison fails
    // without a crash.
    for (const std::string& line : Lines(text))
        if (line.rfind(label, 0) == 0) return line;
    return "";
}

class StatsRunTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        root = fs::path(testing::TempDir()) / ("ks-stats-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "assets/scenes");
        fs::create_directories(root / "data");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any run reads it.
        std::ofstream(root / "assets/scenes/Main.scene.json")
            << R"([{"name": "Worker", "components": [{"type": "AllocatesEachFrame"}]}])";
        g_counted = 0;
    }
    void TearDown() override { fs::remove_all(root); }

    RunOptions Options() const {
        RunOptions o;
        o.headless = true;
        o.duration = 2.0;
        o.assets = (root / "assets").string();
        o.dataDir = (root / "data").string();
        return o;
    }
    GameHooks Hooks() const {
        GameHooks hooks;
        hooks.registerTypes = RegisterTestTypes;
        // Setting this hook does not by itself bring in a pilot: the test that leaves
        // options.autoplay off expects "no pilot" with the same hook in place.
        hooks.autoplay = [](const RunOptions&) -> std::unique_ptr<RunPilot> {
            return std::make_unique<BusyPilot>();
        };
        hooks.heapAllocations = [] { return g_counted; };
        return hooks;
    }
    // Runs and returns standard output.
    static std::string Run(const RunOptions& options, const GameHooks& hooks, int& status) {
        // Capturing has to start before RunGame and end after it. The text is the return value, so
        // the exit status goes out through the reference.
        testing::internal::CaptureStdout();
        status = RunGame(options, hooks);
        return testing::internal::GetCapturedStdout();
    }

    fs::path root;
};

// The run of 2 s makes 120 frames and the phase covers the last 60. The first 60 frames of a phase
// are warm-up, so the phase ends with 0 measured frames and its lines must say so instead of
// printing figures.
TEST_F(StatsRunTest, TheFiguresFollowThePilotsReportWithThePilotsWorkLeftOut) {
    RunOptions options = Options();
    options.autoplay = true;
    options.stats = true;
    GameHooks hooks = Hooks();
    hooks.statsPhase = "fights";
    // The second half of the run is the measured phase.
    hooks.inStatsPhase = [](const Scene&) { return Engine::Current().GameTime() > 1.0 + 1e-9; };
    int status = -1;
    const std::string out = Run(options, hooks, status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = Lines(out);
    // An ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "pilot report") << "the figures come after the pilot's report";
    EXPECT_EQ(LineOf(out, "stats: frames:"),
              "stats: frames: 120 in the whole run, 60 in fights (0 measured, after the first 60 of each)");
    EXPECT_NE(LineOf(out, "stats: allocations per frame, whole run:").find("(operator new 1.000,"),
              std::string::npos)
        << out;
    EXPECT_EQ(LineOf(out, "stats: allocations per frame, fights:"),
              "stats: allocations per frame, fights: no measured frames");
    EXPECT_NE(LineOf(out, "stats: pilot per frame:").find("3.000 allocations"), std::string::npos) << out;
    // Only the game seconds are checked, because the wall time differs from run to run. The frame
    // times below are checked by label alone for the same reason.
    EXPECT_NE(LineOf(out, "stats: game seconds per wall second:").find("(2.00 game s in "), std::string::npos)
        << out;
    for (const char* label : {"stats: frame ms, whole run: median ", "stats: frame ms, fights: no measured"})
        EXPECT_FALSE(LineOf(out, label).empty()) << label << "\n" << out;
}

// Here the phase spans the whole run: 3 s give 180 frames, and 180 less the 60 of warm-up leaves
// 120 measured.
TEST_F(StatsRunTest, APhaseLongerThanItsWarmUpIsMeasuredAndNoStatsMeansNoLines) {
    RunOptions options = Options();
    options.stats = true;
    options.duration = 3.0;
    GameHooks hooks = Hooks();
    // With no counter the allocation line must still appear, with a note in place of the operator
    // new figure.
    hooks.heapAllocations = nullptr;  // a program that does not count operator new
    hooks.statsPhase = "fights";
    hooks.inStatsPhase = [](const Scene&) { return true; };
    int status = -1;
    std::string out = Run(options, hooks, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(
        LineOf(out, "stats: frames:"),
        "stats: frames: 180 in the whole run, 180 in fights (120 measured, after the first 60 of each)");
    EXPECT_NE(LineOf(out, "stats: allocations per frame, fights:").find("operator new is not counted"),
              std::string::npos)
        << out;
    EXPECT_EQ(LineOf(out, "stats: pilot per frame:"), "stats: pilot per frame: no pilot");

    // The hooks stay as they were and only the flag changes, which shows that the lines depend on
    // options.stats and not on the stats hooks being set.
    options.stats = false;
    out = Run(options, hooks, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.find("stats:"), std::string::npos) << out;
}

TEST_F(StatsRunTest, AGameOptionReachesTheGameAndARefusalStopsTheRunWithTwo) {
    const std::vector<GameOption> gameOptions = {{"--level-list", "Play another level list"}};
    const char* argv[] = {"kerbside", "--headless", "--level-list", "lists/Other"};
    CommandLineResult parsed = ParseCommandLine(4, argv, gameOptions);
    ASSERT_TRUE(parsed.options) << parsed.message;
    EXPECT_EQ(parsed.options->gameOptions.at("--level-list"), "lists/Other");
    // The parsed options are kept so that the value from the command line is what reaches prepare;
    // only the directories and the duration are replaced for the test.
    RunOptions options = *parsed.options;
    options.assets = (root / "assets").string();
    options.dataDir = (root / "data").string();
    options.duration = 0.5;

    struct Case {
        const char* name;
        bool accept;
        int status;
    };
    for (const Case& c : {Case{"accepted", true, 0}, Case{"refused", false, 2}}) {
        SCOPED_TRACE(c.name);
        GameHooks hooks = Hooks();
        // Declared anew for each case, so a value here proves that prepare was called in this run.
        // The hook captures it by reference, which is valid because Run returns before it goes out
        // of scope.
        std::string seen;
        hooks.prepare = [&](const RunOptions& o, std::string& error) {
            seen = o.gameOptions.count("--level-list") ? o.gameOptions.at("--level-list") : "";
            // The text is set in the accepted case too, and that run must still end with 0: the
            // returned bool decides, not the message.
            error = "no such list";
            return c.accept;
        };
        int status = -1;
        Run(options, hooks, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(seen, "lists/Other");
    }
}

TEST(StatsCommandLineTest, StatsAndTheGamesOptionsAreDocumentedAndCheckedLikeTheRest) {
    const std::vector<GameOption> gameOptions = {{"--level-list", "Play another level list"}};
    const char* help[] = {"kerbside", "--help"};
    const CommandLineResult h = ParseCommandLine(2, help, gameOptions);
    EXPECT_EQ(h.exitCode, 0);
    for (const char* text :
         {"--stats", "stats: LABEL: VALUES", "median, p99, max", "--level-list", "Play another level list"})
        EXPECT_NE(h.message.find(text), std::string::npos) << text;

    struct Case {
        const char* name;
        std::vector<const char*> args;
        bool ok;
    };
    // The arguments leave out the program name, which the loop puts in front. Each accepted case
    // includes --stats, as the check after parsing relies on it.
    const Case cases[] = {
        {"stats alone", {"--headless", "--stats"}, true},
        {"stats with the bot", {"--autoplay", "--levels", "8", "--stats"}, true},
        {"stats is on or off", {"--stats=maybe"}, false},
        {"a game option without its value", {"--level-list"}, false},
        {"a game option twice", {"--level-list", "a", "--level-list", "b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv = {"kerbside"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLineResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), gameOptions);
        EXPECT_EQ(r.options.has_value(), c.ok) << r.message;
        if (c.ok) {
            EXPECT_TRUE(r.options->stats);
            // A declared option that was not given leaves no entry in the map, so code that reads
            // it has to check for the key first, as the prepare hook above does.
            EXPECT_TRUE(r.options->gameOptions.empty());
        } else {
            EXPECT_EQ(r.exitCode, 2);
        }
    }
    const char* undeclared[] = {"kerbside", "--level-list", "a"};
    // No option list is passed here, so --level-list counts as unknown even though it has a value.
    EXPECT_FALSE(ParseCommandLine(3, undeclared).options) << "a program without the option refuses it";
}

}  // namespace
}  // namespace ks
