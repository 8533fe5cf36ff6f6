/*
 * Builds the report and the progress line as plain text, without printing either. Header and rows
 * both pass through Line and its one format string, which is what keeps the columns aligned.
 */
#include "autoplay/LevelTable.h"

#include <algorithm>
#include <cstdio>

namespace ks::autoplay {
namespace {

// Text columns are left-aligned and numeric ones right-aligned. The widths are minimums, so a
// longer value is printed whole and pushes the rest of its row to the right.
constexpr const char* kRowFormat = "%-5s %-22s %-10s %8s %6s %5s %6s %7s %7s %8s %-8s %-7s\n";

std::string Line(const char* level, const char* name, const char* result, const char* seconds,
                 const char* shots, const char* hits, const char* kills, const char* lowest,
                 const char* final, const char* medkits, const char* weapon, const char* outfit) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, kRowFormat, level, name, result, seconds, shots, hits, kills, lowest,
                  final, medkits, weapon, outfit);
    return buffer;
}

std::string Number(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

std::string FormatTable(const std::vector<LevelRow>& rows) {
    std::string out = Line("level", "name", "result", "seconds", "shots", "hits", "kills", "lowest", "final",
                           "medkits", "weapon", "outfit");
    // The temporary strings behind each c_str() live until the whole statement ends, after Line
    // has copied them into its own buffer.
    for (const LevelRow& r : rows)
        out += Line(std::to_string(r.level).c_str(), r.name.c_str(), r.result.c_str(),
                    Number(r.seconds, 2).c_str(), std::to_string(r.shots).c_str(),
                    std::to_string(r.hits).c_str(), std::to_string(r.kills).c_str(),
                    Number(r.lowestHealth, 0).c_str(), Number(r.finalHealth, 0).c_str(),
                    std::to_string(r.medkits).c_str(), r.weapon.c_str(), r.outfit.c_str());
    return out;
}

ProgressLine FormatProgress(int finished, int current, int levels, double wallSeconds) {
    constexpr int kWidth = 24;
    // Integer division rounds down: 1 of 5 levels gives 24 / 5 = 4 marks, and only 5 of 5 fills
    // all 24. With no levels the bar is full, which avoids dividing by zero and a clamp with its
    // bounds reversed.
    const int filled = levels > 0 ? std::clamp(finished, 0, levels) * kWidth / levels : kWidth;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    ProgressLine line;
    std::snprintf(line.text, sizeof line.text, "\r[%s] level %d of %d  %.1f s", bar, current, levels,
                  wallSeconds);
    return line;
}

}  // namespace ks::autoplay
