/*
 * Passes each log line to standard error, unless that is switched off, and then to the registered
 * sinks. The level-named calls all funnel into Write, which reads the one shared LogState that the
 * sink and standard-error calls change. LogCapture joins that list in its constructor and leaves
 * it in its destructor, so it records just the lines written during its lifetime.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace ks {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool standardError = true;
};

LogState& State() {
    // Built on the first call, so code running during static initialisation can already log or add
    // a sink.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.standardError) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Index loop: a sink may add or remove sinks while it writes.
    for (size_t i = 0; i < state.sinks.size(); ++i) state.sinks[i]->Write(level, text);
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Drops every copy of the pointer, so a sink added twice is gone after one call; an unknown
    // pointer changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetStandardErrorEnabled(bool enabled) {
    State().standardError = enabled;
}

}  // namespace Log

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.level == level && l.text == text; }));
}

}  // namespace ks
