/*
 * Gathers per-frame samples into running totals and a bounded store of times, then turns them into
 * text. Record feeds each sample to the whole-run series and, once a phase stretch is warm, to the
 * phase series as well. Report comes last: it needs the totals from SetLoop, and reading
 * percentiles sorts the stored times in place.
 */
#include "engine/runner/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ks {
namespace {

// Text past 255 characters is cut off, so a very long label shortens its line. The values go
// through C varargs, which is why callers cast 64-bit counts to match %llu.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

double PerFrame(uint64_t count, uint64_t frames) {
    return frames ? static_cast<double>(count) / static_cast<double>(frames) : 0.0;
}

}  // namespace

void FrameSeries::Reserve(size_t capacity) {
    capacity_ = capacity;
    samples_.reserve(capacity);
}

// The maximum, sum and frame count are updated before any frame is skipped, which keeps them exact
// however much the storage is thinned. With capacity 4, frames 0 to 3 fill it; frame 4 thins it to
// 0 and 2, doubles the stride to 2 and is then stored itself.
void FrameSeries::Add(float seconds) {
    max_ = std::max(max_, seconds);
    sum_ += seconds;
    const uint64_t index = frames_++;
    if (index % stride_ != 0) return;
    if (samples_.size() >= capacity_) {
        // Thinning a single sample frees no room, so such a small store keeps what it has.
        if (capacity_ < 2) return;
        // Full: keep the samples of every second kept frame, and from now on every second such frame.
        size_t kept = 0;
        for (size_t i = 0; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
        samples_.resize(kept);
        stride_ *= 2;
        // The frame that triggers the thinning may not fit the new stride: with capacity 3, frame
        // 3 arrives at stride 2 and is dropped.
        if (index % stride_ != 0) return;
    }
    samples_.push_back(seconds);
    sorted_ = false;
}

// Sorting loses the arrival order that the thinning in Add relies on, so ask for percentiles only
// after the last frame has been added.
float FrameSeries::Percentile(double p) {
    if (samples_.empty()) return 0.f;
    if (!sorted_) {
        std::sort(samples_.begin(), samples_.end());
        sorted_ = true;
    }
    const double n = static_cast<double>(samples_.size());
    // The small margin keeps 99% of 100 samples at rank 99 despite rounding.
    const double rank = std::ceil(p / 100.0 * n - 1e-9);
    // Ranks count from 1 and indexes from 0: the median of 4 samples has rank 2 and index 1. The
    // clamp keeps a tiny p on the first sample.
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, n)) - 1;
    return samples_[index];
}

FrameStats::FrameStats(std::string phaseName, bool newCounted)
    : phaseName_(std::move(phaseName)), newCounted_(newCounted) {}

void FrameStats::Reserve(size_t frames) {
    whole_.Reserve(frames);
    phase_.Reserve(frames);
}

void FrameStats::Allocations::Add(const FrameSample& s) {
    ++frames;
    news += s.newAllocations;
    bullets += s.bulletAllocations;
    most = std::max(most, s.newAllocations + s.bulletAllocations);
}

// A stretch of 100 phase frames adds 100 to phaseFrames_ but only its last 40 to the phase
// figures; one of 60 or fewer adds none. A single frame outside the phase starts the warm-up
// again.
void FrameStats::Record(const FrameSample& sample) {
    whole_.Add(static_cast<float>(sample.seconds));
    wholeAllocations_.Add(sample);
    if (!sample.inPhase) {
        phaseRun_ = 0;
        return;
    }
    ++phaseFrames_;
    if (phaseRun_ < kWarmFrames) {
        ++phaseRun_;
        return;
    }
    phase_.Add(static_cast<float>(sample.seconds));
    phaseAllocations_.Add(sample);
}

void FrameStats::RecordPilot(double seconds, uint64_t allocations) {
    ++pilotFrames_;
    pilotSeconds_ += seconds;
    pilotMax_ = std::max(pilotMax_, seconds);
    pilotAllocations_ += allocations;
}

void FrameStats::SetLoop(double gameSeconds, double wallSeconds) {
    gameSeconds_ = gameSeconds;
    wallSeconds_ = wallSeconds;
}

std::string FrameStats::TimeLine(const char* label, FrameSeries& series) {
    if (series.Frames() == 0) return Format("stats: frame ms, %s: no measured frames\n", label);
    return Format("stats: frame ms, %s: median %.3f p99 %.3f max %.3f mean %.3f\n", label,
                  1000.0 * series.Percentile(50), 1000.0 * series.Percentile(99), 1000.0 * series.Max(),
                  1000.0 * series.Mean());
}

std::string FrameStats::AllocationLine(const char* label, const Allocations& a) const {
    if (a.frames == 0) return Format("stats: allocations per frame, %s: no measured frames\n", label);
    const double bullet = PerFrame(a.bullets, a.frames);
    if (!newCounted_)
        return Format(
            "stats: allocations per frame, %s: Bullet %.3f (operator new is not counted by this program; "
            "most in one frame %llu)\n",
            label, bullet, static_cast<unsigned long long>(a.most));
    return Format(
        "stats: allocations per frame, %s: %.3f (operator new %.3f, Bullet %.3f; most in one frame "
        "%llu)\n",
        label, PerFrame(a.news + a.bullets, a.frames), PerFrame(a.news, a.frames), bullet,
        static_cast<unsigned long long>(a.most));
}

std::string FrameStats::Report() {
    const char* phase = phaseName_.empty() ? "phase" : phaseName_.c_str();
    std::string out;
    out += Format(
        "stats: frames: %llu in the whole run, %llu in %s (%llu measured, after the first %d of each)\n",
        static_cast<unsigned long long>(whole_.Frames()), static_cast<unsigned long long>(phaseFrames_),
        phase, static_cast<unsigned long long>(phase_.Frames()), kWarmFrames);
    out += TimeLine("whole run", whole_);
    out += TimeLine(phase, phase_);
    out += AllocationLine("whole run", wholeAllocations_);
    out += AllocationLine(phase, phaseAllocations_);
    if (pilotFrames_ == 0)
        out += "stats: pilot per frame: no pilot\n";
    else
        out += Format(
            "stats: pilot per frame: mean %.3f ms, max %.3f ms, %.3f allocations (left out of the frame "
            "figures)\n",
            1000.0 * pilotSeconds_ / static_cast<double>(pilotFrames_), 1000.0 * pilotMax_,
            PerFrame(pilotAllocations_, pilotFrames_));
    // The guard avoids dividing by zero when no loop time was set. 120 game seconds in 4 wall
    // seconds print as 30.0, with pilot and drawing time included in the 4.
    if (wallSeconds_ > 0)
        out += Format("stats: game seconds per wall second: %.1f (%.2f game s in %.3f wall s)\n",
                      gameSeconds_ / wallSeconds_, gameSeconds_, wallSeconds_);
    else
        out += Format("stats: game seconds per wall second: unknown (%.2f game s in no wall time)\n",
                      gameSeconds_);
    return out;
}

}  // namespace ks
