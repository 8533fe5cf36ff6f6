#pragma once
// LevelTable: the bot's report, one row per level played, as text for standard output, and its progress
// line.
// Design notes:
// - Columns: level number (as the level label shows it), level name, result, game seconds from the
//   level's scene load to its end, shots fired, hits (shots fired with the crosshair on a target), kills,
//   the player's lowest and final health, medkits used, and the weapon and outfit equipped.
// - Fixed-width columns with a header line; numbers are printed the same way on every machine, so the
//   same seed gives the same text.

#include <string>
#include <vector>

namespace ks::autoplay {

struct LevelRow {
    int level = 0;
    std::string name;
    std::string result = "unfinished";  // won, failed, timeout, unfinished
    double seconds = 0;
    int shots = 0;
    int hits = 0;
    int kills = 0;
    float lowestHealth = 0;
    float finalHealth = 0;
    int medkits = 0;
    std::string weapon;
    std::string outfit;
};

std::string FormatTable(const std::vector<LevelRow>& rows);

// The progress line on standard error: a bar filled by the levels finished, the level being played (k of
// N) and the elapsed wall time; it starts with a carriage return so that each line overwrites the last.
struct ProgressLine {
    char text[96];  // in place, so that the bot's frames do not allocate for it
};
ProgressLine FormatProgress(int finished, int current, int levels, double wallSeconds);

}  // namespace ks::autoplay
