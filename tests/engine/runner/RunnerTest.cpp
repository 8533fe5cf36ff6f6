// Whole headless runs through RunGame: a scripted click, `until`, determinism per seed, a drag, and the
// command line's help and errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/assets/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/runner/GameRunner.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/Scenario.h"
#include "engine/runtime/Random.h"
#include "engine/services/DataFolderLock.h"
#include "engine/ui/Button.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

// Logs "clicked" when the button on its object is clicked, and a random draw at start.
class ClickLogger : public Component {
public:
    // Subscribes to the Button on the same object. Without one the component stays silent about
    // clicks, but still logs its draw.
    void Awake() override {
        if (auto* button = GetComponent<Button>())
            button->onClick.AddListener(*this, [] { Log::Info("clicked"); });
    }
    // This draw puts the seed's effect into the trace, which the determinism test compares between
    // runs.
    void Start() override { Log::Info("draw " + std::to_string(Random::Range(0, 1000000))); }
};

// Logs the pointer while it is held and where it was released.
class PointerLogger : public Component {
public:
    // Reads the global pointer state, not events of its own object, so it follows a drag that
    // began on another widget.
    void Update() override {
        const Vector2 p = Input::MousePosition();
        // Whole pixels keep the text exact, so a test can search for "up 100,1800" without float
        // digits.
        const std::string at =
            std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        // The release is tested first, so the frame in which the button goes up is logged as "up"
        // and not as another "held".
        if (Input::GetMouseButtonUp(0))
            Log::Info("up " + at);
        else if (Input::GetMouseButton(0))
            Log::Info("held " + at);
    }
};

// Logs "pressed <object>" when the pointer goes down on its object's collider and "released <object>"
// when that press ends.
class PressLogger : public Component {
public:
    // The logged name tells which of several overlapping colliders received the press.
    void OnPointerDown() override { Log::Info("pressed " + Name()); }
    void OnPointerUp() override { Log::Info("released " + Name()); }
};

// RunGame gets this through the hooks. The strings are the names the scene JSON uses in its "type"
// fields, so both have to change together.
void RegisterTestTypes(TypeRegistry& r) {
    r.Component<ClickLogger>("ClickLogger");
    r.Component<PointerLogger>("PointerLogger");
    r.Component<PressLogger>("PressLogger");
}

// A widget of 200 x 100 reference pixels centred at (x, y) of a 1080 x 1920 canvas.
std::string Widget(const std::string& name, int x, int y, const std::string& extra) {
    // Both anchors sit at the canvas's lower-left corner, so anchoredPosition counts from there.
    // The extra text goes straight after the last component and must therefore begin with a comma
    // when it is not empty.
    return R"({"name": ")" + name + R"(", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "Button"})" +
           extra + "]}";
}

// Gives each test a small game on disk: a scene, a data folder and a script. Run plays it inside
// the test process through RunGame, and the tests then judge the exit status and the trace file,
// which Lines and HasLog read back.
class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root = fs::path(testing::TempDir()) / ("ks-runner-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier process with the same id would bring in old saves and
        // traces.
        fs::remove_all(root);
        fs::create_directories(root / "assets/scenes");
        fs::create_directories(root / "data");
        // The canvas is 1080 x 1920 centred at (540, 960), so its corner falls on (0, 0) and the
        // widget positions are also the pointer positions seen in the trace. A test may overwrite
        // this scene before its first Run.
        Write(root / "assets/scenes/Main.scene.json",
              R"([{"name": "Canvas", "layer": "UI", "components": [
                     {"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                      "anchoredPosition": [540, 960], "sizeDelta": [1080, 1920]}],
                   "children": [)" +
                  Widget("Log Button", 540, 960, R"(, {"type": "ClickLogger"})") + ", " +
                  Widget("Far Button", 100, 1800, R"(, {"type": "PointerLogger"})") + "]}]");
    }
    void TearDown() override { fs::remove_all(root); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the runner opens the file. Existing content is replaced.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that cannot be opened gives an empty list, which lets a test check that a run wrote
    // no trace.
    static std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    // Returns RunGame's exit status. The script file is overwritten by each call and the data
    // folder is shared, so runs within one test see what earlier ones saved; only the trace path
    // is the caller's to vary.
    int Run(const std::string& script, uint64_t seed, const fs::path& trace) {
        Write(root / "script.json", script);
        RunOptions o;
        o.headless = true;
        o.seed = seed;
        o.assets = (root / "assets").string();
        o.dataDir = (root / "data").string();
        o.script = (root / "script.json").string();
        o.trace = trace.string();
        GameHooks hooks;
        hooks.registerTypes = RegisterTestTypes;
        return RunGame(o, hooks);
    }

    // Searches the raw JSON lines, so quotes inside the text must be given in escaped form. The
    // closing quote is part of the search, which makes "clicked" match only that whole text. On a
    // match the first such line is copied out; otherwise the output string is left alone.
    static bool HasLog(const std::vector<std::string>& lines, const std::string& text,
                       std::string* line = nullptr) {
        for (const auto& l : lines)
            if (l.find("\"kind\": \"log\"") != std::string::npos &&
                l.find("\"text\": \"" + text + "\"") != std::string::npos) {
                if (line) *line = l;
                return true;
            }
        return false;
    }

    fs::path root;
};

TEST_F(RunnerTest, AScriptedClickLogsInTheFrameAfterItsTimeAndUntilStopsTheRun) {
    const fs::path trace = root / "trace.jsonl";
    ASSERT_EQ(
        Run(R"({"duration": 10, "until": {"log": "clicked"}, "steps": [{"at": 1.0, "click": "Log Button"}]})",
            1, trace),
        0);
    const auto lines = Lines(trace);
    std::string clicked;
    ASSERT_TRUE(HasLog(lines, "clicked", &clicked));
    // At 60 fps the step at 1.0 s falls on frame 60; the click is complete only one frame later,
    // when the button is released.
    EXPECT_NE(clicked.find("\"frame\": 61"), std::string::npos) << clicked;  // pressed at frame 60 (1.0 s)
    // The scene load has to be traced as well, in the very first frame.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(R"("frame": 0, "kind": "scene", "name": "Main")") != std::string::npos;
    }));
    // The duration of 10 s would allow about 600 frames, so ending at 61 shows that the condition
    // stopped the run.
    EXPECT_NE(lines.back().find("\"frame\": 61"), std::string::npos)
        << "the run stops at the frame of the match";
}

TEST_F(RunnerTest, SameSeedSameTraceAndAnotherSeedAnotherDraw) {
    const std::string script = R"({"duration": 2, "steps": [{"at": 0.5, "click": "Log Button"}]})";
    ASSERT_EQ(Run(script, 7, root / "a.jsonl"), 0);
    ASSERT_EQ(Run(script, 7, root / "b.jsonl"), 0);
    ASSERT_EQ(Run(script, 8, root / "c.jsonl"), 0);
    const auto a = Lines(root / "a.jsonl"), b = Lines(root / "b.jsonl"), c = Lines(root / "c.jsonl");
    // The traces are compared line by line, so anything that differs between two equal runs, such
    // as a wall-clock time in a record, would break this.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::string drawA, drawC;
    // Only one object in the scene logs a draw, so keeping the last match is enough.
    for (const auto& l : a)
        if (l.find("draw ") != std::string::npos) drawA = l;
    for (const auto& l : c)
        if (l.find("draw ") != std::string::npos) drawC = l;
    EXPECT_FALSE(drawA.empty());
    // Narrows the difference down to the random draw; the traces as a whole could differ for some
    // other reason.
    EXPECT_NE(drawA, drawC);
}

TEST_F(RunnerTest, ADragMovesThroughIntermediatePointsAndReleasesOverItsTarget) {
    const fs::path trace = root / "trace.jsonl";
    ASSERT_EQ(
        Run(R"({"duration": 2, "steps": [{"at": 0.5, "drag": {"from": "Log Button", "to": "Far Button", "seconds": 0.5}}]})",
            1, trace),
        0);
    const auto lines = Lines(trace);
    int held = 0;
    bool between = false;
    for (const auto& l : lines)
        if (l.find("\"text\": \"held ") != std::string::npos) {
            ++held;
            // Becomes true once a held position is neither the start nor the target, which a
            // pointer that jumps between the two would never produce.
            between |=
                l.find("held 540,960") == std::string::npos && l.find("held 100,1800") == std::string::npos;
        }
    // Half a second at 60 fps is 30 frames; the limit of 25 leaves room for the frames at either
    // end.
    EXPECT_GE(held, 25) << "about 30 frames of moving";
    EXPECT_TRUE(between);
    // The release lands on the centre of Far Button, where its Widget call placed it.
    EXPECT_TRUE(HasLog(lines, "up 100,1800"));
}

TEST_F(RunnerTest, ADragFromAnObjectOnIgnoreRaycastPressesTheColliderInFrontOfIt) {
    // A trigger on "Ignore Raycast" (a slot) with a token standing in front of it, and another slot.
    Write(root / "assets/scenes/Main.scene.json", R"([
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
        {"name": "Slot A", "layer": "Ignore Raycast", "position": [-1, 0, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "PressLogger"}],
         "children": [{"name": "Token", "position": [0, 0, -1],
                       "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "PressLogger"}]}]},
        {"name": "Slot B", "layer": "Ignore Raycast", "position": [1, 0, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "PressLogger"}]}
    ])");
    const fs::path trace = root / "trace.jsonl";
    ASSERT_EQ(
        Run(R"({"duration": 2, "steps": [{"at": 0.5, "drag": {"from": "Slot A", "to": "Slot B", "seconds": 0.3}}]})",
            1, trace),
        0);
    const auto lines = Lines(trace);
    // The token's local z of -1 puts it at world z -1, between the camera at -10 and its slot at
    // 0, so it is the collider in front. The drag names the slot, yet the press arrives at the
    // token.
    EXPECT_TRUE(HasLog(lines, "pressed Token"));
    EXPECT_TRUE(HasLog(lines, "released Token")) << "the release goes to the pressed token, over Slot B";
    // Both slots carry a PressLogger too, so a pointer ray that did not skip their layer would
    // show up here.
    EXPECT_FALSE(HasLog(lines, "pressed Slot A"));
    EXPECT_FALSE(HasLog(lines, "pressed Slot B"));
}

TEST_F(RunnerTest, AScriptNamingAMissingObjectFailsWithItsStep) {
    // Status 1 marks a run that began and then failed; a script refused before the start gives 2.
    // Whether an object exists shows only once the scene is loaded, so this cannot be found
    // earlier.
    EXPECT_EQ(Run(R"({"duration": 2, "steps": [{"at": 0.5, "click": "Nowhere"}]})", 1, root / "t.jsonl"), 1);
    const auto lines = Lines(root / "t.jsonl");
    // The trace stores the message as JSON, so its inner quotes appear with a backslash and the
    // search text has to contain that backslash.
    EXPECT_TRUE(
        HasLog(lines, "script step 0 (click \\\"Nowhere\\\" at 0.500000 s): no object named \\\"Nowhere\\\""))
        << (lines.empty() ? "" : lines.back());
}

// A step the run never reaches, or cannot finish, is a script error before anything runs.
TEST_F(RunnerTest, AStepBeyondTheRunsEndIsAScriptErrorNamingIt) {
    struct Case {
        const char* name;
        const char* script;
        std::optional<double> duration;  // --duration
        int status;
        const char* message;  // a part of what StepBeyondRun says, "" when it fits
    };
    // The drag starts at 1.8 s and lasts 0.5 s, so it needs until 2.3 s. A click at 2 s needs one
    // more frame for its release and does not fit, while a key at the same moment does.
    const Case cases[] = {
        {"after the script's end",
         R"({"duration": 2, "steps": [{"at": 1, "click": "Log Button"}, {"at": 3, "key": "J"}]})",
         std::nullopt, 2, "script step 1 (key \"J\" at 3.000000 s) comes after the run's end at 2.000000 s"},
        {"after a shorter --duration", R"({"duration": 20, "steps": [{"at": 5, "key": "J"}]})", 2.0, 2,
         "comes after the run's end at 2.000000 s"},
        {"a drag that cannot end",
         R"({"duration": 2, "steps": [{"at": 1.8, "drag": {"from": "Log Button", "to": "Far Button", "seconds": 0.5}}]})",
         std::nullopt, 2, "cannot finish by the run's end at 2.000000 s (it needs until 2.300000 s)"},
        {"a click in the last frame", R"({"duration": 2, "steps": [{"at": 2, "click": "Log Button"}]})",
         std::nullopt, 2, "cannot finish by the run's end"},
        {"a key at the very end", R"({"duration": 2, "steps": [{"at": 2, "key": "J"}]})", std::nullopt, 0,
         ""},
        {"past the default 60 s", R"({"steps": [{"at": 61, "key": "J"}]})", std::nullopt, 2,
         "comes after the run's end at 60.000000 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(ParseScenario(c.script, "s.json", scenario, error)) << error;
        // The given duration wins over the script's: 20 s in the script with 2 s on the command
        // line gives a run of 2 s. With neither, the length is 60 s. The last argument is the
        // length of one frame.
        const std::string beyond = StepBeyondRun(scenario, RunLength(c.duration, &scenario), 1.0 / 60);
        if (c.status == 0) {
            EXPECT_EQ(beyond, "");
        } else {
            EXPECT_NE(beyond.find(c.message), std::string::npos) << beyond;
            if (c.duration) continue;  // Run has no --duration; the rest is the same check
            // Removes the trace of the case before, so that an empty result really belongs to this
            // run.
            fs::remove(root / "t.jsonl");
            // The same error has to stop the whole game with status 2, not only show up in the
            // direct call above.
            EXPECT_EQ(Run(c.script, 1, root / "t.jsonl"), 2);
            EXPECT_TRUE(Lines(root / "t.jsonl").empty()) << "nothing ran";
        }
    }
}

// Two games on one data folder would save over each other: the second is refused with status 2 and
// writes nothing; once the first is gone the folder is free again.
TEST_F(RunnerTest, ASecondGameOnADataFolderInUseExitsWithTwo) {
    // RunGame runs in this same process, so the lock has to refuse a second holder even when both
    // belong to one process.
    DataFolderLock first;
    std::string error;
    ASSERT_EQ(first.Acquire((root / "data").string(), error), DataFolderLock::Result::Held) << error;
    EXPECT_EQ(Run(R"({"duration": 1})", 1, root / "t.jsonl"), 2);
    // The refused run must not leave a preferences file in a folder that belongs to the other
    // game.
    EXPECT_FALSE(fs::exists(root / "data" / "prefs.json"));
    first.Release();
    // The same script and folder succeed after the release, so the refusal above came from the
    // lock and nothing else.
    EXPECT_EQ(Run(R"({"duration": 1})", 1, root / "t.jsonl"), 0);
    // Taking the lock here works only if RunGame released it on return, since the process itself
    // lives on.
    DataFolderLock after;
    EXPECT_EQ(after.Acquire((root / "data").string(), error), DataFolderLock::Result::Held)
        << "the run gave the folder back";
}

// Checks ParseCommandLine alone, without starting a game. The dump paths are real ones in a
// temporary folder, because the parser looks at the disk to decide whether a dump could be
// written.
TEST(CommandLineTest, SeedDurationAndDumpPathTakeOnlyValuesThatWork) {
    const fs::path folder = fs::temp_directory_path() / ("ks-cli-" + std::to_string(getpid()));
    fs::create_directories(folder / "sub");
    // One path for each outcome: a new file in an existing folder, an existing folder itself, and
    // a file whose parent folder does not exist.
    const std::string dumpOk = (folder / "dump.json").string();
    const std::string dumpInFolder = (folder / "sub").string();
    const std::string dumpNoFolder = (folder / "missing" / "dump.json").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        const char* message;  // a part of the error
    };
    // The seed is an unsigned 64-bit number, so 2^64 - 1 is the largest and 2^64 no longer fits.
    // The shortest duration depends on the frame rate: at 60 fps 0.01 s is less than 1/60 s, and
    // at 10 fps 0.1 s is exactly one frame while 0.05 s is half of one.
    const Case cases[] = {
        {"the largest seed", {"--seed", "18446744073709551615"}, true, ""},
        {"seed 0", {"--seed", "0"}, true, ""},
        {"a negative seed", {"--seed", "-1"}, false, "expected a whole number from 0 to 2^64 - 1"},
        {"a seed of 2^64", {"--seed", "18446744073709551616"}, false, "expected a whole number"},
        {"a seed in exponent form", {"--seed", "1e23"}, false, "expected a whole number"},
        {"a seed with a sign", {"--seed", "+5"}, false, "expected a whole number"},
        {"a seed with a fraction", {"--seed", "5.0"}, false, "expected a whole number"},
        {"a duration of NaN", {"--duration", "nan"}, false, "--duration: expected a finite number"},
        {"an endless duration", {"--duration", "inf"}, false, "--duration: expected a finite number"},
        {"a zero duration", {"--duration", "0"}, false, "at least one frame"},
        {"less than a frame",
         {"--duration", "0.01"},
         false,
         "at least one frame (0.016667 s at 60 fps), got 0.01"},
        {"one frame at 10 fps", {"--fps", "10", "--duration", "0.1"}, true, ""},
        {"less than a frame at 10 fps", {"--fps", "10", "--duration", "0.05"}, false, "at 10 fps"},
        {"a dump into a folder that exists", {"--dump-scene", dumpOk}, true, ""},
        {"a dump onto a folder", {"--dump-scene", dumpInFolder}, false, "is a folder"},
        {"a dump into no folder", {"--dump-scene", dumpNoFolder}, false, "no folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first entry takes the program's name, as in main. The others point into the strings
        // of the case, which stay alive for the whole pass.
        std::vector<const char*> argv = {"kerbside"};
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        const CommandLineResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(r.options.has_value(), c.ok) << r.message;
        // Accepted arguments have no error to compare, so the status and message checks below are
        // for refusals only.
        if (c.ok) continue;
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
    const char* largest[] = {"kerbside", "--seed", "18446744073709551615"};
    // Compares the exact value, since a seed that passed through a double on its way would be
    // rounded to 2^64.
    EXPECT_EQ(*ParseCommandLine(3, largest).options->seed, 18446744073709551615ull);
    EXPECT_FALSE(fs::exists(dumpOk)) << "checking the path writes nothing";
    fs::remove_all(folder);
}

TEST(CommandLineTest, HelpExplainsTheFlagsAndBadFlagsExitWithTwo) {
    const char* help[] = {"kerbside", "--help"};
    CommandLineResult h = ParseCommandLine(2, help);
    EXPECT_FALSE(h.options);
    // Help returns no options, just like an error, so the exit status of 0 is what tells the two
    // apart.
    EXPECT_EQ(h.exitCode, 0);
    for (const char* flag : {"--headless", "--seed", "--fps", "--duration", "--data-dir", "--assets",
                             "--script", "--trace", "--dump-scene", "Example"})
        EXPECT_NE(h.message.find(flag), std::string::npos) << flag;

    struct Case {
        std::vector<const char*> args;
    };
    // One case each for an unknown flag, a number out of range, text that is not a number and a
    // script file that does not exist.
    const Case bad[] = {{{"kerbside", "--bogus"}},
                        {{"kerbside", "--fps", "0"}},
                        {{"kerbside", "--duration", "soon"}},
                        {{"kerbside", "--script", "/no/such/file.json"}}};
    for (const Case& c : bad) {
        // Names the flag under test in failure messages; every case therefore needs an entry after
        // the program's name.
        SCOPED_TRACE(c.args[1]);
        CommandLineResult r = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
        EXPECT_FALSE(r.message.empty());
    }

    const char* good[] = {"kerbside", "--headless", "--seed", "3", "--duration", "5"};
    CommandLineResult g = ParseCommandLine(6, good);
    // The options are dereferenced below, so the test has to end here if parsing failed.
    ASSERT_TRUE(g.options);
    EXPECT_TRUE(g.options->headless);
    // Seed and duration are optional in the result; giving both flags is what makes reading them
    // through * valid.
    EXPECT_EQ(*g.options->seed, 3u);
    EXPECT_EQ(*g.options->duration, 5.0);
}

}  // namespace
}  // namespace ks
