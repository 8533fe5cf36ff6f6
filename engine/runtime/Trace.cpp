/*
 * Builds each trace record by hand as one JSON object and passes it to the installed sink. Event,
 * Hub and Query return early while tracing is off; otherwise Begin resets the shared buffer and
 * writes the opening fields, the caller appends its own, and Finish closes the object and delivers
 * it. Game, Scene, Prefs, File and the log bridge go through Event. As the buffer is shared,
 * nothing run between Begin and Finish may start another line.
 */
#include "engine/runtime/Trace.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace ks {

// Null, and an object that is neither a GameObject nor a Component, keep the default Kind::Null.
// The text is a view of the object's name, so the value must be rendered before that name changes
// or dies.
TraceValue::TraceValue(const Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<const GameObject*>(object)) {
        kind_ = Kind::Text;
        text_ = go->Name();
    } else if (auto* c = dynamic_cast<const Component*>(object)) {
        kind_ = Kind::Text;
        text_ = c->Name();
    }
}

void TraceValue::AppendTo(std::string& out) const {
    switch (kind_) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += i_ ? "true" : "false";
            return;
        case Kind::Int:
            out += std::to_string(i_);
            return;
        case Kind::Float:
            Trace::AppendNumber(out, d_, 4);
            return;
        case Kind::Text:
            Trace::AppendJsonString(out, text_);
            return;
        case Kind::Vec2:
        case Kind::Vec3: {
            const int n = kind_ == Kind::Vec2 ? 2 : 3;
            out += '[';
            for (int i = 0; i < n; ++i) {
                if (i) out += ", ";
                Trace::AppendNumber(out, v_[i], 3);
            }
            out += ']';
            return;
        }
    }
}

namespace Trace {
namespace detail {
bool g_on = false;
}

namespace {

TraceSink* g_sink = nullptr;

// Forwards log lines into the trace while it is on.
class LogToTrace final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override {
        Event("log", {{"level", LogLevelName(level)}, {"text", text}});
    }
};
LogToTrace g_logBridge;

std::string& Buffer() {
    static std::string buffer;
    return buffer;
}

// Leaves the object open, so whatever follows must start with a comma or close it: {"t": 1.5,
// "frame": 90, "kind": "game"
void Begin(std::string& out, std::string_view kind) {
    out.clear();
    out += "{\"t\": ";
    AppendNumber(out, Time::GameTimeExact(), 4);
    out += ", \"frame\": ";
    out += std::to_string(Time::FrameCount());
    out += ", \"kind\": ";
    AppendJsonString(out, kind);
}

// The sink gets a view of the shared buffer, which the next Begin clears, so a sink that keeps
// lines must copy them, as TraceRecorder does.
void Finish(std::string& out) {
    out += '}';
    if (g_sink) g_sink->WriteLine(out);
}

void AppendArray(std::string& out, std::initializer_list<TraceValue> values) {
    out += '[';
    bool first = true;
    for (const TraceValue& v : values) {
        if (!first) out += ", ";
        first = false;
        v.AppendTo(out);
    }
    out += ']';
}

}  // namespace

void SetSink(TraceSink* sink) {
    // The bridge is registered only on the change from no sink to a sink, and removed only on the
    // reverse. Swapping one sink for another does neither, so log lines are not recorded twice.
    if (g_sink == nullptr && sink != nullptr) Log::AddSink(&g_logBridge);
    if (g_sink != nullptr && sink == nullptr) Log::RemoveSink(&g_logBridge);
    g_sink = sink;
    detail::g_on = sink != nullptr;
}

TraceSink* Sink() {
    return g_sink;
}

void Event(std::string_view kind, std::initializer_list<Field> fields) {
    if (!On()) return;
    std::string& out = Buffer();
    Begin(out, kind);
    for (const Field& f : fields) {
        out += ", ";
        AppendJsonString(out, f.first);
        out += ": ";
        f.second.AppendTo(out);
    }
    Finish(out);
}

void Hub(std::string_view slot, std::initializer_list<TraceValue> args) {
    if (!On()) return;
    std::string& out = Buffer();
    Begin(out, "hub");
    out += ", \"slot\": ";
    AppendJsonString(out, slot);
    out += ", \"args\": ";
    AppendArray(out, args);
    Finish(out);
}

void Query(std::string_view slot, std::initializer_list<TraceValue> args, const TraceValue& result) {
    if (!On()) return;
    std::string& out = Buffer();
    Begin(out, "query");
    out += ", \"slot\": ";
    AppendJsonString(out, slot);
    out += ", \"args\": ";
    AppendArray(out, args);
    out += ", \"result\": ";
    result.AppendTo(out);
    Finish(out);
}

void Game(std::string_view event) {
    Event("game", {{"event", event}});
}
void Scene(std::string_view name) {
    Event("scene", {{"name", name}});
}
void Prefs(std::string_view key, const TraceValue& value) {
    Event("prefs", {{"key", key}, {"value", value}});
}
void File(std::string_view path, std::string_view operation) {
    Event("file", {{"path", path}, {"op", operation}});
}

void AppendNumber(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities
        return;
    }
    const double scale = std::pow(10.0, decimals);
    // 1.23456 at 4 decimals scales to 12345.6, rounds to 12346 and comes back as 1.2346. A tiny
    // negative such as -0.00001 rounds to negative zero, hence the next line.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string_view s(buf);
    // Zeros are cut only after a decimal point: 1.5000 becomes 1.5 and 2.0000 becomes 2, while 100
    // printed with 0 decimals stays whole.
    if (s.find('.') != std::string_view::npos) {
        while (s.back() == '0') s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
    }
    out += s;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(ch)));
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace Trace
}  // namespace ks
