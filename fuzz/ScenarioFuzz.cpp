// Fuzzes the scenario reader with a script's text. Properties: a script that reads has its steps in time
// order at times of 0 or more, and written back out it reads as the same script; one that does not read
// says why under the script's name; checking its steps against a run's end never fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/runner/Scenario.h"

namespace ks::fuzz {
namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

nlohmann::ordered_json StepJson(const ScenarioStep& s) {
    nlohmann::ordered_json j;
    j["at"] = s.at;
    switch (s.action) {
        case ScenarioAction::Click:
            j["click"] = s.target;
            break;
        case ScenarioAction::Press:
            j["press"] = s.target;
            break;
        case ScenarioAction::Release:
            j["release"] = s.target.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(s.target);
            break;
        case ScenarioAction::Pointer:
            j["pointer"] = {{"x", s.point.x}, {"y", s.point.y}, {"state", s.pointerState}};
            break;
        case ScenarioAction::Drag:
            j["drag"] = {{"from", s.from}, {"to", s.to}, {"seconds", s.seconds}};
            break;
        case ScenarioAction::Key:
            j["key"] = s.key;
            break;
    }
    return j;
}

std::string Write(const Scenario& scenario) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (scenario.duration) j["duration"] = *scenario.duration;
    if (scenario.until) j["until"] = {{scenario.until->kind, scenario.until->value}};
    j["steps"] = nlohmann::ordered_json::array();
    for (const ScenarioStep& step : scenario.steps) j["steps"].push_back(StepJson(step));
    return j.dump();
}

// Equal apart from the steps' positions in the file (written back, they are numbered in time order).
bool SameStep(const ScenarioStep& a, const ScenarioStep& b) {
    if (a.at != b.at || a.action != b.action) return false;
    switch (a.action) {
        case ScenarioAction::Click:
        case ScenarioAction::Press:
        case ScenarioAction::Release:
            return a.target == b.target;
        case ScenarioAction::Pointer:
            return a.point.x == b.point.x && a.point.y == b.point.y && a.pointerState == b.pointerState;
        case ScenarioAction::Drag:
            return a.from == b.from && a.to == b.to && a.seconds == b.seconds;
        case ScenarioAction::Key:
            return a.key == b.key;
    }
    return false;
}

void FuzzScenario(std::string_view text) {
    Scenario scenario;
    std::string error;
    if (!ParseScenario(std::string(text), "fuzz.json", scenario, error)) {
        Require(error.rfind("fuzz.json: ", 0) == 0 && error.size() > 11);
        return;
    }
    Require(std::is_sorted(scenario.steps.begin(), scenario.steps.end(),
                           [](const ScenarioStep& a, const ScenarioStep& b) { return a.at < b.at; }));
    for (const ScenarioStep& step : scenario.steps) {
        Require(std::isfinite(step.at) && step.at >= 0);
        Require(!step.Describe().empty());
    }
    if (scenario.duration) Require(std::isfinite(*scenario.duration) && *scenario.duration > 0);
    (void)StepBeyondRun(scenario, RunLength(std::nullopt, &scenario), 1.0 / 60);

    Scenario again;
    Require(ParseScenario(Write(scenario), "again.json", again, error));
    Require(again.duration == scenario.duration);
    Require(again.until.has_value() == scenario.until.has_value());
    if (again.until)
        Require(again.until->kind == scenario.until->kind && again.until->value == scenario.until->value);
    Require(again.steps.size() == scenario.steps.size());
    for (size_t i = 0; i < again.steps.size(); ++i) Require(SameStep(again.steps[i], scenario.steps[i]));
}

}  // namespace
}  // namespace ks::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ks::fuzz::FuzzScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
