/*
 * Turns the JSON text of a scripted run into a Scenario. LoadScenario reads the file and hands its
 * text to ParseScenario, whose Reader checks it part by part and stops at the first failure. The
 * steps come out sorted by time, which StepBeyondRun needs to find the first bad one and the
 * player needs to walk through them once, forwards. RunLength settles how long the run lasts, and
 * TraceLineMatches tests a trace line against the `until` condition.
 */
#include "engine/runner/Scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json/Json.h"

namespace ks {

// Scripts are read like every other file of the game (a repeated key is an error); trace lines are the
// game's own output.
using Json = json::Json;

namespace {

const char* ActionName(ScenarioAction a) {
    switch (a) {
        case ScenarioAction::Click:
            return "click";
        case ScenarioAction::Press:
            return "press";
        case ScenarioAction::Release:
            return "release";
        case ScenarioAction::Pointer:
            return "pointer";
        case ScenarioAction::Drag:
            return "drag";
        case ScenarioAction::Key:
            return "key";
    }
    return "?";
}

// Holds references to the caller's name and error text, so it must not outlive the ParseScenario
// call that makes it. When a method returns false, whatever it had already written to its output
// stays there.
struct Reader {
    const std::string& name;
    std::string& error;

    // Returns false in every case, so a check can set the message and leave its method in one
    // statement. A string given as the time of the third step of run.json yields "run.json:
    // steps[2].at: expected a number".
    bool Fail(const std::string& path, const std::string& expected) {
        error = name + ": " + path + ": expected " + expected;
        return false;
    }

    bool ReadString(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "a string");
        out = j.get<std::string>();
        return true;
    }

    bool ReadNumber(const Json& j, const std::string& path, double& out) {
        if (!j.is_number()) return Fail(path, "a number");
        out = j.get<double>();
        return true;
    }

    // `at` is checked first, then each other key must be an action, and the count taken on the way
    // must end at 1: {"at": 1, "click": "A", "key": "J"} counts 2 and is refused, {"at": 1} counts
    // 0 and is refused too.
    bool ReadStep(const Json& j, int index, ScenarioStep& step) {
        const std::string path = "steps[" + std::to_string(index) + "]";
        if (!j.is_object()) return Fail(path, "an object with \"at\" and one action");
        step.index = index;
        if (!j.contains("at")) return Fail(path + ".at", "a time in game seconds");
        if (!ReadNumber(j["at"], path + ".at", step.at)) return false;
        if (step.at < 0) return Fail(path + ".at", "a time of 0 or more");
        int actions = 0;
        for (const auto& [key, value] : j.items()) {
            if (key == "at") continue;
            ++actions;
            const std::string field = path + "." + key;
            if (key == "click" || key == "press" || key == "release") {
                step.action = key == "click"   ? ScenarioAction::Click
                              : key == "press" ? ScenarioAction::Press
                                               : ScenarioAction::Release;
                // The action is already counted and set here; `target` stays empty, which the
                // player takes as the pointer's present place.
                if (key == "release" && value.is_null()) continue;  // release wherever the pointer is
                if (!ReadString(value, field, step.target)) return false;
            } else if (key == "key") {
                step.action = ScenarioAction::Key;
                if (!ReadString(value, field, step.key)) return false;
            } else if (key == "pointer") {
                step.action = ScenarioAction::Pointer;
                if (!ReadPointer(value, field, step)) return false;
            } else if (key == "drag") {
                step.action = ScenarioAction::Drag;
                if (!ReadDrag(value, field, step)) return false;
            } else {
                return Fail(field, "one of the actions click, press, release, pointer, drag, key");
            }
        }
        if (actions != 1) return Fail(path, "exactly one action");
        return true;
    }

    bool ReadPointer(const Json& j, const std::string& path, ScenarioStep& step) {
        if (!j.is_object()) return Fail(path, "an object {\"x\", \"y\", \"state\"}");
        double x = 0, y = 0;
        // ReadNumber sets its own message for a value of the wrong type, so the one here is for an
        // absent key, when `error` is still empty. This needs the caller to start with an empty
        // `error`.
        if (!j.contains("x") || !ReadNumber(j["x"], path + ".x", x))
            return error.empty() ? Fail(path + ".x", "a number") : false;
        if (!j.contains("y") || !ReadNumber(j["y"], path + ".y", y))
            return error.empty() ? Fail(path + ".y", "a number") : false;
        // Screen points are floats: a coordinate beyond a float's range would become infinite.
        if (std::abs(x) > std::numeric_limits<float>::max()) return Fail(path + ".x", "a screen coordinate");
        if (std::abs(y) > std::numeric_limits<float>::max()) return Fail(path + ".y", "a screen coordinate");
        step.point = {static_cast<float>(x), static_cast<float>(y)};
        // Set before the key is looked for, so a pointer step without `state` is a move.
        step.pointerState = "move";
        if (j.contains("state")) {
            if (!ReadString(j["state"], path + ".state", step.pointerState)) return false;
            static const char* states[] = {"down", "held", "up", "move"};
            if (std::none_of(std::begin(states), std::end(states),
                             [&](const char* s) { return step.pointerState == s; }))
                return Fail(path + ".state", "one of down, held, up, move");
        }
        return true;
    }

    bool ReadDrag(const Json& j, const std::string& path, ScenarioStep& step) {
        if (!j.is_object()) return Fail(path, "an object {\"from\", \"to\", \"seconds\"}");
        if (!j.contains("from")) return Fail(path + ".from", "an object name");
        if (!j.contains("to")) return Fail(path + ".to", "an object name");
        if (!ReadString(j["from"], path + ".from", step.from) || !ReadString(j["to"], path + ".to", step.to))
            return false;
        // Without this key the step keeps the 0.5 of ScenarioStep. A 0 is accepted and makes the
        // player release in the frame after the press.
        if (j.contains("seconds")) {
            if (!ReadNumber(j["seconds"], path + ".seconds", step.seconds)) return false;
            if (step.seconds < 0) return Fail(path + ".seconds", "0 or more seconds");
        }
        return true;
    }

    // Wants exactly one key, so a run has a single ending condition: {"game": "GameWin"} gives the
    // kind "game" and the value "GameWin".
    bool ReadUntil(const Json& j, TraceMatch& match) {
        if (!j.is_object() || j.size() != 1)
            return Fail("until", "one of {\"game\": ...}, {\"log\": ...}, {\"hub\": ...}");
        auto it = j.begin();
        const std::string key = it.key();
        if (key != "game" && key != "log" && key != "hub") return Fail("until." + key, "game, log or hub");
        match.kind = key;
        return ReadString(it.value(), "until." + key, match.value);
    }
};

}  // namespace

std::string ScenarioStep::Describe() const {
    std::string what = ActionName(action);
    switch (action) {
        case ScenarioAction::Click:
        case ScenarioAction::Press:
        case ScenarioAction::Release:
            what += target.empty() ? "" : " \"" + target + "\"";
            break;
        case ScenarioAction::Drag:
            what += " \"" + from + "\" to \"" + to + "\"";
            break;
        case ScenarioAction::Key:
            what += " \"" + key + "\"";
            break;
        case ScenarioAction::Pointer:
            what += " " + pointerState;
            break;
    }
    return "step " + std::to_string(index) + " (" + what + " at " + std::to_string(at) + " s)";
}

// A syntax error or a root that is no object leaves `out` as it was; a later failure leaves it
// reset and perhaps partly filled, so use it only when the result is true.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& out, std::string& error) {
    Reader reader{name, error};
    Json root;
    std::string syntax, where;
    if (!json::Parse(text, root, syntax, &where)) {
        error = name + ": " + (where.empty() ? "" : where + ": ") + syntax;
        return false;
    }
    if (!root.is_object()) return reader.Fail("(root)", "an object {\"duration\", \"until\", \"steps\"}");
    out = Scenario{};
    for (const auto& [key, value] : root.items()) {
        if (key == "duration") {
            double d = 0;
            if (!reader.ReadNumber(value, "duration", d)) return false;
            if (d <= 0) return reader.Fail("duration", "a positive number of game seconds");
            out.duration = d;
        } else if (key == "until") {
            TraceMatch match;
            if (!reader.ReadUntil(value, match)) return false;
            out.until = match;
        } else if (key == "steps") {
            if (!value.is_array()) return reader.Fail("steps", "a list of steps");
            int index = 0;
            for (const Json& s : value) {
                ScenarioStep step;
                if (!reader.ReadStep(s, index++, step)) return false;
                out.steps.push_back(step);
            }
        } else {
            return reader.Fail(key, "one of duration, until, steps");
        }
    }
    // Stable, so steps with the same time keep the script's order: times 2, 1, 1 become the two at
    // 1 as written, then the one at 2. A press and a release at the same time depend on this.
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const ScenarioStep& a, const ScenarioStep& b) { return a.at < b.at; });
    return true;
}

bool LoadScenario(const std::string& path, Scenario& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseScenario(buffer.str(), path, out, error);
}

std::string StepBeyondRun(const Scenario& scenario, double runEnd, double frame) {
    // Steps are due within this of their time (as the player takes them), so a step at the very end runs.
    constexpr double kSlack = 1e-7;
    auto seconds = [](double t) { return std::to_string(t) + " s"; };
    for (const ScenarioStep& step : scenario.steps) {
        if (step.at > runEnd + kSlack)
            return "script " + step.Describe() + " comes after the run's end at " + seconds(runEnd);
        // With an end at 60 s and frames of 1/60 s, a click at 60 passes the check above but needs
        // until about 60.017, so it is reported. A drag of 0.5 s at 59.8 needs until 60.3 and is
        // reported too; one at 59.5 fits.
        double finish = step.at;
        if (step.action == ScenarioAction::Click) finish += frame;
        if (step.action == ScenarioAction::Drag) finish += step.seconds;
        if (finish > runEnd + kSlack)
            return "script " + step.Describe() + " cannot finish by the run's end at " + seconds(runEnd) +
                   " (it needs until " + seconds(finish) + ")";
    }
    return "";
}

double RunLength(std::optional<double> commandLineDuration, const Scenario* scenario) {
    constexpr double kDefaultDuration = 60.0;
    // This tests whether a duration was given, not its value, so a given 0 is returned as 0.
    if (commandLineDuration) return *commandLineDuration;
    if (scenario && scenario->duration) return *scenario->duration;
    return kDefaultDuration;
}

bool TraceLineMatches(const std::string& line, const TraceMatch& match) {
    // With exceptions turned off, a line that is not JSON comes back as a discarded value and
    // simply does not match.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // A field that is absent or not a string reads as empty text, so the comparisons below need no
    // checks of their own.
    auto field = [&](const char* name) -> std::string {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (field("kind") != match.kind) return false;
    if (match.kind == "game") return field("event") == match.value;
    if (match.kind == "log") return field("text") == match.value;
    // Left for "hub", the third kind that ReadUntil lets through.
    return field("slot") == match.value;
}

}  // namespace ks
