// The report: a header, one fixed-width line per level with every column, numbers printed alike.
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

}  // namespace
}  // namespace ks::autoplay
