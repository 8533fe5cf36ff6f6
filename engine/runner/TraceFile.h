#pragma once
// TraceFile: the trace sink of a run; writes lines to a file or standard output and watches for the
// scenario's `until` match.

#include <cstdio>
#include <optional>
#include <string>

#include "engine/runner/Scenario.h"
#include "engine/runtime/Trace.h"

namespace ks {

class TraceFile final : public TraceSink {
public:
    TraceFile() = default;
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Opens the destination ("-" is standard output, "" writes nowhere); false when it cannot be opened.
    bool Open(const std::string& destination, std::string& error);
    void WatchFor(std::optional<TraceMatch> match) { match_ = std::move(match); }
    bool Matched() const { return matched_; }

    void WriteLine(std::string_view line) override;
    void Flush();

private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::optional<TraceMatch> match_;
    bool matched_ = false;
};

}  // namespace ks
