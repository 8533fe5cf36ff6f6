#pragma once
// Scenario: a scripted run, read from JSON.
//   {"duration": 60, "until": {"game": "GameWin"}, "steps": [{"at": 1.5, "click": "Start Button"}, ...]}
// Actions: click (press, release next frame, at a named object), press and release (at a named object,
// or where the pointer is for a release without a name), pointer ({"x", "y", "state": down|held|up|move}),
// drag ({"from", "to", "seconds"}), key ("J"). A drag presses at the screen point of `from` like a finger:
// what the pointer dispatch finds there takes the press, so a drag from a trigger on "Ignore Raycast" (a
// merge slot) presses the collider in front of it (the item standing in the slot). `until` ends the run on a
// trace match: {"game": event},
// {"log": exact text}, {"hub": slot}.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace ks {

enum class ScenarioAction { Click, Press, Release, Pointer, Drag, Key };

struct ScenarioStep {
    int index = 0;  // position in the script, for messages
    double at = 0;
    ScenarioAction action = ScenarioAction::Click;
    std::string target;        // click, press, release
    Vector2 point;             // pointer
    std::string pointerState;  // pointer: down, held, up, move
    std::string from, to;      // drag
    double seconds = 0.5;      // drag
    std::string key;           // key
    // "step 3 (click \"Start Button\")": how messages name the step.
    std::string Describe() const;
};

struct TraceMatch {
    std::string kind;   // game, log or hub
    std::string value;  // the event, the text or the slot
};

struct Scenario {
    std::optional<double> duration;
    std::optional<TraceMatch> until;
    std::vector<ScenarioStep> steps;  // in time order
};

// Reads a scenario file; on failure returns false with a message naming the file and the field.
bool LoadScenario(const std::string& path, Scenario& out, std::string& error);
// Same, from text (tests); `name` stands for the file in messages.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& out, std::string& error);
// The first step the run cannot play in full, as a one-line message naming it ("" when all fit): a step
// after the run's end (`runEnd` game seconds), or one whose action would still be under way at the end (a
// click releases one frame later, a drag after its seconds), so the script would silently do less than it
// says. `frame` is the length of one frame.
std::string StepBeyondRun(const Scenario& scenario, double runEnd, double frame);
// The game seconds a run lasts: --duration, else the script's duration, else 60 (scenario may be null).
double RunLength(std::optional<double> commandLineDuration, const Scenario* scenario);
// True when a rendered trace line matches.
bool TraceLineMatches(const std::string& line, const TraceMatch& match);

}  // namespace ks
