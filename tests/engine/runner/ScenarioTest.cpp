// Reading scenario scripts: the actions, their order, and messages for malformed scripts.
#include <gtest/gtest.h>

#include "engine/runner/Scenario.h"

namespace ks {
namespace {

// The script lists the drag at 2 s before the click at 1.5 s, so the checks on steps[0] and
// steps[1] hold only if ParseScenario orders steps by time and not by position.
TEST(ScenarioTest, ReadsEveryActionAndSortsStepsByTime) {
    const char* text = R"({"duration": 12, "until": {"game": "GameWin"}, "steps": [
        {"at": 2, "drag": {"from": "Item A", "to": "Slot 3", "seconds": 0.5}},
        {"at": 1.5, "click": "Start Button"},
        {"at": 3, "pointer": {"x": 540, "y": 960, "state": "down"}},
        {"at": 3.1, "release": null},
        {"at": 4, "key": "J"}]})";
    Scenario s;
    std::string error;
    // An ASSERT, because the lines below dereference duration and until, which a failed parse need
    // not have filled in.
    ASSERT_TRUE(ParseScenario(text, "win.json", s, error)) << error;
    EXPECT_EQ(*s.duration, 12);
    ASSERT_TRUE(s.until);
    EXPECT_EQ(s.until->kind, "game");
    EXPECT_EQ(s.until->value, "GameWin");
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(s.steps[0].action, ScenarioAction::Click);
    EXPECT_EQ(s.steps[0].target, "Start Button");
    // The index counts from zero in the script as written: the click is its second entry, so it
    // keeps 1 although sorting moved it to the front.
    EXPECT_EQ(s.steps[0].index, 1) << "steps keep their script position for messages";
    EXPECT_EQ(s.steps[1].action, ScenarioAction::Drag);
    EXPECT_EQ(s.steps[1].to, "Slot 3");
    EXPECT_EQ(s.steps[2].pointerState, "down");
    EXPECT_EQ(s.steps[2].point.x, 540);
    EXPECT_EQ(s.steps[3].action, ScenarioAction::Release);
    // A release carries null and not an object name, so its target has to stay empty.
    EXPECT_TRUE(s.steps[3].target.empty());
    EXPECT_EQ(s.steps[4].key, "J");
}

// Each script breaks one rule and the whole message is compared: the file name as passed in, the
// path to the field, then what was expected there.
TEST(ScenarioTest, MalformedScriptsNameTheFieldAndTheExpectation) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Some cases fix which check wins. A repeated click is a repeated key, not a second action,
    // and the repeated duration is reported ahead of 1e999, which is too large for a double. The
    // coordinates 1e300 and -1e39 are valid doubles but lie outside the range of a float. In
    // "{oops" the error is at byte 2 because bytes count from one.
    const Case cases[] = {
        {"[1]", "s.json: (root): expected an object {\"duration\", \"until\", \"steps\"}"},
        {"{\"steps\": [{\"click\": \"A\"}]}", "s.json: steps[0].at: expected a time in game seconds"},
        {"{\"steps\": [{\"at\": 1, \"tap\": \"A\"}]}",
         "s.json: steps[0].tap: expected one of the actions click, press, release, pointer, drag, key"},
        {"{\"steps\": [{\"at\": 1, \"click\": \"A\", \"key\": \"J\"}]}",
         "s.json: steps[0]: expected exactly one action"},
        {"{\"steps\": [{\"at\": 1, \"pointer\": {\"x\": 1, \"y\": 2, \"state\": \"tap\"}}]}",
         "s.json: steps[0].pointer.state: expected one of down, held, up, move"},
        {"{\"steps\": [{\"at\": 1, \"pointer\": {\"x\": 1e300, \"y\": 2}}]}",
         "s.json: steps[0].pointer.x: expected a screen coordinate"},
        {"{\"steps\": [{\"at\": 1, \"pointer\": {\"x\": 1, \"y\": -1e39}}]}",
         "s.json: steps[0].pointer.y: expected a screen coordinate"},
        {"{\"steps\": [{\"at\": 1, \"drag\": {\"from\": \"A\"}}]}",
         "s.json: steps[0].drag.to: expected an object name"},
        {"{\"until\": {\"scene\": \"Main\"}}", "s.json: until.scene: expected game, log or hub"},
        {"{\"duration\": -1}", "s.json: duration: expected a positive number of game seconds"},
        {"{\"speed\": 2}", "s.json: speed: expected one of duration, until, steps"},
        {"{oops", "s.json: expected valid JSON (syntax error at byte 2)"},
        {"{\"steps\": [{\"at\": 1, \"click\": \"A\", \"click\": \"B\"}]}",
         "s.json: steps[0].click: expected each key once in an object, got \"click\" again"},
        {"{\"duration\": 5, \"steps\": [], \"duration\": 1e999}",
         "s.json: duration: expected each key once in an object, got \"duration\" again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh scenario and error string per case keep one case's message from satisfying the
        // next.
        Scenario s;
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "s.json", s, error));
        EXPECT_EQ(error, c.error);
    }
}

// The kind decides which field of the trace line is compared with the value: "text" for log,
// "event" for game and "slot" for hub.
TEST(ScenarioTest, UntilMatchesTheKindAndItsValueExactly) {
    const TraceMatch log{"log", "Level Loading"};
    EXPECT_TRUE(TraceLineMatches(
        R"({"t": 0, "frame": 0, "kind": "log", "level": "info", "text": "Level Loading"})", log));
    // The wanted text is a prefix of this line's text, so a prefix or substring comparison would
    // wrongly accept it.
    EXPECT_FALSE(TraceLineMatches(
        R"({"t": 0, "frame": 0, "kind": "log", "level": "info", "text": "Level Loading 2"})", log));
    EXPECT_TRUE(TraceLineMatches(R"({"t": 2, "frame": 120, "kind": "game", "event": "GameWin"})",
                                 {"game", "GameWin"}));
    EXPECT_FALSE(TraceLineMatches(R"({"t": 2, "frame": 120, "kind": "game", "event": "GameFail"})",
                                  {"game", "GameWin"}));
    EXPECT_TRUE(TraceLineMatches(R"({"t": 2, "frame": 120, "kind": "hub", "slot": "WaveClear", "args": []})",
                                 {"hub", "WaveClear"}));
}

}  // namespace
}  // namespace ks
