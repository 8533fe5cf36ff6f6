#pragma once
// FrameStats: the figures of `--stats`: frame times, heap allocations per frame and game seconds per wall
// second, over the whole run and over the game's measured phase (its fights), and their report lines.
// Design notes:
// - It does no measuring of its own: the runner hands it one sample per frame (the engine frame's wall
//   seconds with the pilot's input and the drawing taken out, and the allocations of that frame) and the
//   loop's totals, so tests feed it known numbers.
// - Storage for the samples is reserved up front (Reserve), so recording allocates nothing. A run longer
//   than the storage keeps every second sample and then records every second frame (and so on), so the
//   median and p99 still cover the whole run; the mean, the max, the counts and the allocations are exact.
// - A phase frame is measured once warm: after the first kWarmFrames frames of each unbroken stretch of
//   phase frames (a fight's first second builds its enemies and fills its pools).
// - Percentiles are nearest-rank: the p-th is the smallest sample with at least p% of the samples at or
//   below it (the median of 1, 2, 3, 4 is 2).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ks {

// One series of frame times in seconds, decimated when its storage is full.
class FrameSeries {
public:
    void Reserve(size_t capacity);
    void Add(float seconds);
    // Samples kept (at most the capacity) and frames seen.
    size_t Kept() const { return samples_.size(); }
    uint64_t Frames() const { return frames_; }
    float Max() const { return max_; }
    double Mean() const { return frames_ ? sum_ / static_cast<double>(frames_) : 0.0; }
    // Nearest-rank percentile (0 < p <= 100) of the kept samples; 0 without any. Sorts the storage.
    float Percentile(double p);

private:
    std::vector<float> samples_;
    size_t capacity_ = 0;
    uint64_t frames_ = 0;
    uint64_t stride_ = 1;  // every stride-th frame is kept
    float max_ = 0.f;
    double sum_ = 0;
    bool sorted_ = false;
};

struct FrameSample {
    double seconds = 0;              // logic and physics of the frame
    uint64_t newAllocations = 0;     // operator new calls in it
    uint64_t bulletAllocations = 0;  // Bullet's heap allocations in it
    bool inPhase = false;            // the frame belongs to the game's measured phase
};

class FrameStats {
public:
    static constexpr int kWarmFrames = 60;

    // `phaseName` labels the phase lines ("fights"); `newCounted`: operator new is counted at all.
    FrameStats(std::string phaseName, bool newCounted);

    // Room for this many samples in each series (the whole run, the phase).
    void Reserve(size_t frames);
    void Record(const FrameSample& sample);
    // The pilot's own share of a frame (its input work, left out of the samples).
    void RecordPilot(double seconds, uint64_t allocations);
    // The frame loop's totals: game seconds run and wall seconds taken, everything in the loop included.
    void SetLoop(double gameSeconds, double wallSeconds);

    // The report: one line per figure, each "stats: <label>: <values>", ending in a newline.
    std::string Report();

private:
    struct Allocations {
        uint64_t frames = 0, news = 0, bullets = 0, most = 0;
        void Add(const FrameSample& s);
    };
    std::string TimeLine(const char* label, FrameSeries& series);
    std::string AllocationLine(const char* label, const Allocations& a) const;

    std::string phaseName_;
    bool newCounted_;
    FrameSeries whole_, phase_;
    Allocations wholeAllocations_, phaseAllocations_;
    int phaseRun_ = 0;  // consecutive phase frames so far
    uint64_t phaseFrames_ = 0;
    uint64_t pilotFrames_ = 0, pilotAllocations_ = 0;
    double pilotSeconds_ = 0, pilotMax_ = 0;
    double gameSeconds_ = 0, wallSeconds_ = 0;
};

}  // namespace ks
