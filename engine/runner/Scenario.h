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
// True when a rendered trace line matches.
bool TraceLineMatches(const std::string& line, const TraceMatch& match);

}  // namespace ks
