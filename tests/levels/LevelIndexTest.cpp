// The choice of the level from the stored level number, and the number in a level asset's name.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "levels/LevelManager.h"

namespace ks {
namespace {

// Checks how a stored level number, counted from 1, becomes an index, counted from 0, into the
// level list. IndexFromRule gives no index for some numbers past the end; ChooseLevelIndex fills
// those gaps, so its result lies inside the list in the cases here. ExtractNumber is tested apart
// from both. The value -1 marks a row without an index and cannot clash with a real one.
constexpr int kNone = -1;

struct IndexCase {
    int storedLevel;
    int expected;  // kNone: the rule gives no index
};

// Runs the rows against one list size and loop start; the trace prints them as L, N and s.
void ExpectRule(int levelCount, int loopStart, const std::vector<IndexCase>& cases) {
    for (const IndexCase& c : cases) {
        SCOPED_TRACE("L = " + std::to_string(c.storedLevel) + ", N = " + std::to_string(levelCount) +
                     ", s = " + std::to_string(loopStart));
        const std::optional<int> index = LevelManager::IndexFromRule(c.storedLevel, levelCount, loopStart);
        // An expected index is compared as an optional, so a missing result fails the check
        // instead of being read.
        if (c.expected == kNone)
            EXPECT_FALSE(index.has_value()) << "got " << index.value_or(kNone);
        else
            EXPECT_EQ(index, std::optional<int>(c.expected));
    }
}

// Past the end the answers go 2, 3, 3, none, and then repeat from number 9.
TEST(LevelIndexTest, FourLevelsLoopingFromIndexOne) {
    ExpectRule(
        4, 1, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 3}, {7, 3}, {8, kNone}, {9, 2}, {10, 3}, {11, 3}});
}

// With loop start 0 a round is 1, 2, 3, none, so past the end the rule alone does not return to
// the first level here.
TEST(LevelIndexTest, FourLevelsLoopingFromIndexZero) {
    ExpectRule(4, 0,
               {{1, 0}, {4, 3}, {5, 1}, {6, 2}, {7, 3}, {8, kNone}, {9, 1}, {10, 2}, {11, 3}, {12, kNone}});
}

TEST(LevelIndexTest, TheLevelAfterTheLastIsOnePlusTheLoopStartWhileThatIsInsideTheList) {
    // L = N + 1 creates the level at index 1 + s when 1 + s < N, else at index 1.
    ExpectRule(4, 2, {{5, 3}});
    // 1 + 3 is 4, outside four levels, so index 1 is taken.
    ExpectRule(4, 3, {{5, 1}});
    // With one level both 1 + 0 and index 1 lie outside the list, so number 2 has no index.
    ExpectRule(1, 0, {{1, 0}, {2, kNone}, {3, kNone}});
}

TEST(LevelIndexTest, WhereTheRuleGivesNoLevelTheLoopStartsOver) {
    struct Case {
        const char* name;
        int storedLevel, levelCount, loopStart, expected;
    };
    // For number 8 with four levels the rule gives nothing: loop start 1 is used as it is, 9 is
    // clamped to 3 and -5 to 0.
    const Case cases[] = {
        {"k = N takes the loop start, not the last level again", 8, 4, 1, 1},
        {"k = N one round later", 12, 4, 1, 1},
        {"k = N with loop start 0", 12, 4, 0, 0},
        {"k = N with the loop start on the last level", 8, 4, 3, 3},
        {"k = N with a loop start past the list is clamped", 8, 4, 9, 3},
        {"k = N with a loop start far below the list is clamped", 8, 4, -5, 0},
        {"a single level is always it", 7, 1, 0, 0},
        {"a single level with a loop start past it", 7, 1, 2, 0},
        {"a negative loop start below the list", 5, 4, -3, 0},
        {"a negative loop start below the list, later", 6, 4, -3, 1},
        {"stored number 0 takes the first level", 0, 4, 1, 0},
        {"a negative stored number takes the first level", -6, 4, 1, 0},
        {"the lowest stored number takes the first level", INT_MIN, 4, 1, 0},
        {"the rule's own answers are kept", 9, 4, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelManager::ChooseLevelIndex(c.storedLevel, c.levelCount, c.loopStart), c.expected);
    }
}

TEST(LevelIndexTest, ALoopingPlayerNeverMeetsTheLastLevelThreeTimesInARow) {
    // N = 4, loop start 1: the numbers past the end play 2, 3, 3 (the rule's own), then the loop start.
    std::vector<int> played;
    // Numbers 5 to 12 cover two full rounds of four.
    for (int level = 5; level <= 12; ++level) played.push_back(LevelManager::ChooseLevelIndex(level, 4, 1));
    EXPECT_EQ(played, (std::vector<int>{2, 3, 3, 1, 2, 3, 3, 1}));
}

TEST(LevelIndexTest, ExtractNumberTakesTheFirstRunOfDigits) {
    struct Case {
        const char* text;
        int expected;
    };
    // Text without digits gives 0, leading zeros do not matter, and a number too large for int
    // stops at 2147483647.
    const Case cases[] = {
        {"Level 12", 12}, {"Level 3b7", 3}, {"Boss", 0}, {"", 0},
        {"7", 7},         {"Level 007", 7}, {"L1 2", 1}, {"Level 99999999999999", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LevelManager::ExtractNumber(c.text), c.expected);
    }
}

}  // namespace
}  // namespace ks
