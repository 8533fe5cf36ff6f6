/*
 * Turns what the screen shows into pointer and key input, frame by frame. FeedInput opens a row
 * with BeginLevel when a new scene appears, lets the fight pilot count, then looks for the win
 * panel, the fail panel, the merge screen and the start button in that order before it hands the
 * frame to the fight. EndLevel closes the row, and Finish prints the table and gives the exit
 * code. The fight pilot writes into the last row, so BeginLevel adds it first.
 */
#include "autoplay/AutoplayBot.h"

#include <cctype>
#include <cstdio>

#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/services/ProcessMemory.h"
#include "engine/ui/Text.h"
#include "levels/LevelController.h"

namespace ks::autoplay {

AutoplayBot::AutoplayBot(int levels, bool progress, ReportListener onReport)
    : levels_(levels), progress_(progress), onReport_(std::move(onReport)) {}

bool AutoplayBot::AllWon() const {
    // A run that stopped early has too few rows, even if each of them was won.
    if (static_cast<int>(rows_.size()) < levels_) return false;
    for (const LevelRow& row : rows_)
        if (row.result != "won") return false;
    return true;
}

int AutoplayBot::LevelNumber(const Scene& scene) {
    // The level label reads "Lv. 7".
    const GameObject* label = levelText_.Get(scene);
    const Text* text = label ? label->GetComponent<Text>() : nullptr;
    // BeginLevel asks before it adds the row, so the size plus one is the new row's place in the
    // run.
    if (!text) return static_cast<int>(rows_.size()) + 1;
    int number = 0;
    bool digits = false;
    // Only the first group of digits counts: "Lv. 12" gives 1, then 1 * 10 + 2 = 12.
    for (char c : text->GetText()) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number = number * 10 + (c - '0');
            digits = true;
        } else if (digits) {
            break;
        }
    }
    return digits ? number : static_cast<int>(rows_.size()) + 1;
}

std::string AutoplayBot::LevelName(const Scene& scene) const {
    const LevelController* level = scene.FindFirstObjectOfType<LevelController>();
    if (!level) return "(no level)";
    // The level is an instance of its template: the table shows the template's name.
    std::string name = level->gameObject().Name();
    constexpr std::string_view kClone = "(Clone)";
    if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
    return name;
}

// The button handles found in the last scene are dropped, so each is looked up afresh in this one.
void AutoplayBot::BeginLevel(Scene& scene, double now) {
    levelText_.Forget();
    startLevel_.Forget();
    start_.Forget();
    next_.Forget();
    retry_.Forget();
    finger_.Reset();
    LevelRow row;
    row.level = LevelNumber(scene);
    row.name = LevelName(scene);
    rows_.push_back(row);
    merge_.Begin(now);
    fight_.Begin(scene, rows_.back());
    stage_ = Stage::Merge;
    levelStart_ = now;
    shownAt_ = -1;
    Progress(true);
}

void AutoplayBot::EndLevel(const char* result, double now) {
    LevelRow& row = rows_.back();
    row.result = result;
    row.seconds = now - levelStart_;
    row.weapon = merge_.Weapon();
    row.outfit = merge_.Outfit();
    // Set before Progress below, which counts the current row as done only in this stage.
    stage_ = Stage::Over;
    if (memoryPerLevel_)
        std::fprintf(stderr, "level %zu: resident memory %.1f MB\n", rows_.size(),
                     static_cast<double>(ProcessMemory::ResidentBytes()) / (1024.0 * 1024.0));
    if (row.result != "won" || static_cast<int>(rows_.size()) >= levels_) finished_ = true;
    Progress(true);
    // The last line stays, ended, before whatever the run prints next.
    if (finished_ && progress_) std::fputs("\n", stderr);
}

void AutoplayBot::FeedInput(Scene& scene) {
    const double now = Time::GameTimeExact();
    lastNow_ = now;
    if (finished_) {
        finger_.Step(now);
        return;
    }
    // The mark empties when its object goes with the old scene; the first root of the next scene
    // then starts a new row.
    if (!sceneMark_.Get()) {
        if (scene.Roots().empty()) return;
        sceneMark_.Reset(&scene.Roots().front()->gameObject());
        BeginLevel(scene, now);
    }
    finger_.Step(now);
    LevelRow& row = rows_.back();
    if (stage_ != Stage::Over) fight_.Watch(scene, row);
    Progress(false);

    if (stage_ != Stage::Over && now - levelStart_ > kLevelTimeLimit) {
        EndLevel("timeout", now);
        return;
    }
    // Counting and the time limit go on during a gesture; what follows may start a new one, so it
    // waits.
    if (finger_.Busy()) return;

    if (next_.Showing(scene)) {
        // The first frame of the panel closes the row and starts the pause. After the last level
        // finished_ is set, so the button is not pressed.
        if (stage_ != Stage::Over) {
            EndLevel("won", now);
            shownAt_ = now;
        }
        if (!finished_ && now - shownAt_ >= kStartPause)
            if (const std::optional<Vector2> point = next_.Point(scene)) finger_.Click(*point);
        return;
    }
    if (retry_.Showing(scene)) {
        if (stage_ != Stage::Over) EndLevel("failed", now);
        return;
    }
    // The row is closed but its scene is still there, so nothing is done until the next scene
    // loads.
    if (stage_ == Stage::Over) return;

    if (startLevel_.Showing(scene)) {
        stage_ = Stage::Merge;
        merge_.Step(scene, now, finger_);
        return;
    }
    if (start_.Showing(scene)) {
        if (stage_ != Stage::Start) {
            stage_ = Stage::Start;
            shownAt_ = now;
        }
        if (now - shownAt_ >= kStartPause)
            if (const std::optional<Vector2> point = start_.Point(scene)) finger_.Click(*point);
        return;
    }
    // The fight begins only after the start button has been seen and has gone; a frame between the
    // merge screen and that button does nothing.
    if (stage_ == Stage::Start) stage_ = Stage::Fight;
    if (stage_ == Stage::Fight) fight_.Step(scene, now, finger_, row);
}

void AutoplayBot::Progress(bool force) {
    if (!progress_) return;
    if (!force && ++framesSinceProgress_ < 30) return;
    framesSinceProgress_ = 0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    // A level in play is not done: with three rows in the fight stage this gives 2.
    const int done = static_cast<int>(rows_.size()) - (stage_ == Stage::Over ? 0 : 1);
    std::fputs(FormatProgress(done, static_cast<int>(rows_.size()), levels_, wall).text, stderr);
    std::fflush(stderr);
}

int AutoplayBot::Finish() {
    // A run cut short inside a level still gets its time, up to the last frame fed, and its gear.
    if (!rows_.empty() && stage_ != Stage::Over) {
        LevelRow& row = rows_.back();
        row.seconds = lastNow_ - levelStart_;
        row.weapon = merge_.Weapon();
        row.outfit = merge_.Outfit();
    }
    if (progress_ && !finished_) std::fputs("\n", stderr);
    std::fputs(Table().c_str(), stdout);
    std::fflush(stdout);
    if (onReport_) onReport_(rows_);
    return AllWon() ? 0 : 1;
}

}  // namespace ks::autoplay
