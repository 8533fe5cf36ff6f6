#pragma once
// Trace: the run's event record, one JSON object a line ("JSON Lines"), for tests, bug reports and tools.
// Design notes:
// - Every line starts with "t" (game seconds, 4 decimals), "frame" and "kind"; the kinds are hub, query,
//   game, log, scene, prefs, file (and haptics, which the platform adds).
// - Values render as the tools expect: booleans and numbers as JSON, enumerations by name, objects and
//   components by their object's name, vectors as arrays rounded to 1e-3, none as null.
// - Off by default. Callers test Trace::On() first, so a run without a trace builds no values at all.
// - The writer formats by hand (no JSON library here) into one reused buffer.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ks {

class Object;

// One rendered value of a trace line.
class TraceValue {
public:
    enum class Kind { Null, Bool, Int, Float, Text, Vec2, Vec3 };

    TraceValue() = default;
    TraceValue(std::nullptr_t) {}
    TraceValue(bool b) : kind_(Kind::Bool), i_(b) {}
    TraceValue(int i) : kind_(Kind::Int), i_(i) {}
    TraceValue(int64_t i) : kind_(Kind::Int), i_(i) {}
    TraceValue(uint64_t i) : kind_(Kind::Int), i_(static_cast<int64_t>(i)) {}
    TraceValue(float f) : kind_(Kind::Float), d_(f) {}
    TraceValue(double d) : kind_(Kind::Float), d_(d) {}
    TraceValue(const char* s) : kind_(s ? Kind::Text : Kind::Null), text_(s ? s : "") {}
    TraceValue(std::string_view s) : kind_(Kind::Text), text_(s) {}
    TraceValue(const std::string& s) : kind_(Kind::Text), text_(s) {}
    TraceValue(const Vector2& v) : kind_(Kind::Vec2), v_{v.x, v.y, 0.f} {}
    TraceValue(const Vector3& v) : kind_(Kind::Vec3), v_{v.x, v.y, v.z} {}
    // An object or component renders as its object's name; a null pointer as null.
    TraceValue(const Object* object);

    // An enumeration value by the name its table gives.
    static TraceValue Enum(std::string_view name) { return TraceValue(name); }

    // Appends the JSON rendering to out.
    void AppendTo(std::string& out) const;

private:
    Kind kind_ = Kind::Null;
    int64_t i_ = 0;
    double d_ = 0.0;
    std::string_view text_;
    float v_[3] = {0, 0, 0};
};

// Receives finished lines (without the newline).
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void WriteLine(std::string_view line) = 0;
};

namespace Trace {

namespace detail {
extern bool g_on;
}
// True while a sink listens; test this before building values.
inline bool On() {
    return detail::g_on;
}

// Installs the sink (not owned); nullptr turns the trace off. The log is recorded while a sink is set.
void SetSink(TraceSink* sink);
TraceSink* Sink();

using Field = std::pair<std::string_view, TraceValue>;
// A line of the given kind with these fields after t, frame and kind.
void Event(std::string_view kind, std::initializer_list<Field> fields);
// A raise of an event-hub slot.
void Hub(std::string_view slot, std::initializer_list<TraceValue> args);
// A query of an event-hub slot and its result.
void Query(std::string_view slot, std::initializer_list<TraceValue> args, const TraceValue& result);
// GameStart, GameWin or GameFail.
void Game(std::string_view event);
void Scene(std::string_view name);
void Prefs(std::string_view key, const TraceValue& value);
void File(std::string_view path, std::string_view operation);

// Renders numbers as the trace does (rounded, trailing zeros dropped).
void AppendNumber(std::string& out, double value, int decimals);
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace Trace

// Collects lines in memory (tests, and the runner's `until` matching).
class TraceRecorder final : public TraceSink {
public:
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

}  // namespace ks
