#pragma once
// The engine log: information, warning and error lines.
// Design notes:
// - Lines go to every registered sink in registration order; standard error is the default sink.
// - Sinks are plain interfaces so the trace and test captures can listen without owning the log.
// - Text is formatted by the caller; the log never allocates beyond the string it is given.

#include <string>
#include <string_view>
#include <vector>

namespace ks {

enum class LogLevel { Info, Warning, Error };

// Name of a level as the trace writes it: "info", "warning", "error".
const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Sinks are not owned; remove a sink before it dies.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// Standard error is on by default; tests and quiet tools switch it off.
void SetStandardErrorEnabled(bool enabled);
}  // namespace Log

// Records every line while alive; tests read it.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& Lines() const { return lines_; }
    // True when a line of this level has exactly this text.
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of lines of this level with exactly this text.
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace ks
