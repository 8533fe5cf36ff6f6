#pragma once
// AutoplayBot: a player made of code that plays `levels` levels of the game through the pointer and
// keys, and reports a row per level (kerbside --autoplay).
// Design notes:
// - It is the run's input source: every frame, at step 4, it looks at the screen and acts. Which screen
//   it is on is what is showing: the merge screen while "Start Level Button" shows, then "Start Button"
//   (pressed as soon as it shows: a level that opens in a car shows it only once the player is out), the
//   fight, and the win panel's "Next Button" (or the fail panel's "Retry Button").
// - A level's row starts when its scene loads and ends when the win or fail panel shows, or after
//   kLevelTimeLimit game seconds (result "timeout"). The run is finished after `levels` rows, or at the
//   first level that was not won, since without a win there is no next level.
// - Wall time is read only for the progress line on standard error, which is written only when that is
//   a terminal; nothing the bot decides depends on it, so a seed gives the same table every time.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/FightPilot.h"
#include "autoplay/Finger.h"
#include "autoplay/LevelTable.h"
#include "autoplay/MergeScreenPilot.h"
#include "autoplay/Seen.h"
#include "engine/runner/GameRunner.h"

namespace ks::autoplay {

class AutoplayBot final : public RunPilot {
public:
    static constexpr double kLevelTimeLimit = 300;  // game seconds
    static constexpr double kStartPause = 0.3;      // seconds before pressing a button that appeared

    // Told the rows once the run is over (tests read the report this way).
    using ReportListener = std::function<void(const std::vector<LevelRow>&)>;

    // `progress`: write the progress line to standard error.
    AutoplayBot(int levels, bool progress, ReportListener onReport = nullptr);

    void FeedInput(Scene& scene) override;
    bool Finished() const override { return finished_; }
    int Finish() override;
    double TimeLimit() const override { return levels_ * (kLevelTimeLimit + 30.0); }

    // Prints "level N: resident memory X MB" to standard error after each level (soak runs).
    void ReportMemoryPerLevel(bool on) { memoryPerLevel_ = on; }

    const std::vector<LevelRow>& Rows() const { return rows_; }
    // The table and whether every level asked for was won.
    std::string Table() const { return FormatTable(rows_); }
    bool AllWon() const;

private:
    enum class Stage { Merge, Start, Fight, Over };

    void BeginLevel(Scene& scene, double now);
    void EndLevel(const char* result, double now);
    void Progress(bool force);
    int LevelNumber(const Scene& scene);
    std::string LevelName(const Scene& scene) const;

    int levels_;
    bool progress_;
    bool memoryPerLevel_ = false;
    ReportListener onReport_;
    Finger finger_;
    MergeScreenPilot merge_;
    FightPilot fight_;
    std::vector<LevelRow> rows_;
    Stage stage_ = Stage::Merge;
    Ref<GameObject> sceneMark_;  // an object of the scene the current row belongs to
    double levelStart_ = 0, shownAt_ = -1, lastNow_ = 0;
    bool finished_ = false;
    Seen startLevel_{"Start Level Button"}, start_{"Start Button"}, next_{"Next Button"},
        retry_{"Retry Button"}, levelText_{"Level Text"};
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    int framesSinceProgress_ = 0;
};

}  // namespace ks::autoplay
