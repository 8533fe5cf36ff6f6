/*
 * Writes trace lines to a file, to standard output or nowhere, and remembers whether one of them
 * matched the watched condition.
 */
#include "engine/runner/TraceFile.h"

namespace ks {

TraceFile::~TraceFile() {
    Flush();
    if (ownsFile_ && file_) std::fclose(file_);
}

bool TraceFile::Open(const std::string& destination, std::string& error) {
    if (destination.empty()) return true;
    if (destination == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(destination.c_str(), "w");
    if (!file_) {
        error = destination + ": the trace file cannot be written";
        return false;
    }
    // Set only for a file opened here, so the destructor never closes standard output.
    ownsFile_ = true;
    return true;
}

void TraceFile::WriteLine(std::string_view line) {
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
    }
    // Checked even when no file is open; after the first match no more lines are parsed.
    if (match_ && !matched_ && TraceLineMatches(std::string(line), *match_)) matched_ = true;
}

void TraceFile::Flush() {
    if (file_) std::fflush(file_);
}

}  // namespace ks
