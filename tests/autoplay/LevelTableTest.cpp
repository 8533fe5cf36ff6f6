// The report: a header, one fixed-width line per level with every column, numbers printed alike; and the
// progress line that overwrites itself on a terminal.
#include <gtest/gtest.h>

#include "autoplay/LevelTable.h"

namespace ks::autoplay {
namespace {

TEST(LevelTableTest, OneLinePerLevelUnderTheHeader) {
    LevelRow row;
    row.level = 5;
    row.name = "Level 5";
    row.result = "won";
    row.seconds = 61.25;
    row.shots = 40;
    row.hits = 31;
    row.kills = 6;
    row.lowestHealth = 212.6f;
    row.finalHealth = 500;
    row.medkits = 1;
    row.weapon = "SMG";
    row.outfit = "Level3";
    const std::string table = FormatTable({row, row});
    const std::string header = table.substr(0, table.find('\n'));
    for (const char* column : {"level", "name", "result", "seconds", "shots", "hits", "kills", "lowest",
                               "final", "medkits", "weapon", "outfit"})
        EXPECT_NE(header.find(column), std::string::npos) << column;
    const std::string line =
        table.substr(header.size() + 1, table.find('\n', header.size() + 1) - header.size() - 1);
    EXPECT_EQ(line.size(), header.size()) << "columns line up";
    for (const char* cell :
         {"5", "Level 5", "won", "61.25", "40", "31", "6", "213", "500", "1", "SMG", "Level3"})
        EXPECT_NE(line.find(cell), std::string::npos) << cell;
    size_t lines = 0;
    for (char c : table) lines += c == '\n';
    EXPECT_EQ(lines, 3u);
}

TEST(LevelTableTest, TheProgressLineFillsItsBarByTheLevelsFinished) {
    struct Case {
        int finished, current, levels;
        double wall;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 8, 0.04, "\r[........................] level 1 of 8  0.0 s"},
        {3, 4, 8, 12.25, "\r[#########...............] level 4 of 8  12.2 s"},
        {8, 8, 8, 61.0, "\r[########################] level 8 of 8  61.0 s"},
        {1, 2, 3, 1.5, "\r[########................] level 2 of 3  1.5 s"},
        // A count past the levels asked for (or none asked for) never overruns the bar.
        {9, 9, 8, 2.0, "\r[########################] level 9 of 8  2.0 s"},
        {0, 0, 0, 0.0, "\r[########################] level 0 of 0  0.0 s"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatProgress(c.finished, c.current, c.levels, c.wall).text, c.text);
}

}  // namespace
}  // namespace ks::autoplay
