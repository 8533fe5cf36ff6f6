/*
 * Takes differences of clock and allocation readings around a frame and subtracts what was spent
 * in the left-out stretches inside it. The wrappers at the end bracket a forwarded call with
 * BeginLeftOut and EndLeftOut, which add to totals that BeginFrame clears and EndFrame subtracts.
 * One start reading serves the left-out stretches, so they must follow one another and not nest.
 */
#include "engine/runner/FrameMeter.h"

#include "engine/physics/BulletMemory.h"

namespace ks {
namespace {

double Seconds(FrameMeter::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

FrameMeter::FrameMeter(FrameStats& stats, std::function<uint64_t()> heapAllocations,
                       std::function<bool()> inPhase)
    : stats_(stats), heapAllocations_(std::move(heapAllocations)), inPhase_(std::move(inPhase)) {}

FrameMeter::Counts FrameMeter::Now() const {
    Counts c;
    c.news = heapAllocations_ ? heapAllocations_() : 0;
    c.bullets = BulletMemory().heapAllocations;
    c.at = Clock::now();  // last, so the clock reads leave out the counting
    return c;
}

void FrameMeter::BeginLoop() {
    loopStart_ = Clock::now();
}

void FrameMeter::EndLoop(double gameSeconds) {
    stats_.SetLoop(gameSeconds, Seconds(Clock::now() - loopStart_));
}

// Clearing the totals here also drops what was left out before the frame, such as drawing work
// during a scene load ahead of the loop.
void FrameMeter::BeginFrame() {
    leftOutSeconds_ = 0;
    leftOutNews_ = leftOutBullets_ = 0;
    frameStart_ = Now();
}

void FrameMeter::EndFrame() {
    // The clock is read before the counters here, while Now reads it after them, so neither end of
    // the frame times the counting. A 10 ms frame with 2 ms of pilot and 3 ms of drawing gives a 5
    // ms sample.
    const Clock::time_point end = Clock::now();
    const Counts counts = Now();
    FrameSample sample;
    sample.seconds = Seconds(end - frameStart_.at) - leftOutSeconds_;
    if (sample.seconds < 0) sample.seconds = 0;
    sample.newAllocations = counts.news - frameStart_.news - leftOutNews_;
    sample.bulletAllocations = counts.bullets - frameStart_.bullets - leftOutBullets_;
    // Asked after the end readings, so its own cost stays out of the sample.
    sample.inPhase = inPhase_ && inPhase_();
    stats_.Record(sample);
}

void FrameMeter::BeginLeftOut() {
    leftOutStart_ = Now();
}

void FrameMeter::EndLeftOut(bool pilot) {
    const Clock::time_point end = Clock::now();
    const Counts counts = Now();
    const double seconds = Seconds(end - leftOutStart_.at);
    const uint64_t news = counts.news - leftOutStart_.news, bullets = counts.bullets - leftOutStart_.bullets;
    leftOutSeconds_ += seconds;
    leftOutNews_ += news;
    leftOutBullets_ += bullets;
    if (pilot) stats_.RecordPilot(seconds, news + bullets);
}

void LeftOutSource::FeedInput(Scene& scene) {
    meter_.BeginLeftOut();
    inner_.FeedInput(scene);
    meter_.EndLeftOut(pilot_);
}

namespace {

// Each callback is timed on its own: the drawing may set itself up at a scene load as well as draw.
template <class Call>
void LeftOut(FrameMeter& meter, Call&& call) {
    // Passing false to EndLeftOut keeps this work out of the pilot's figures.
    meter.BeginLeftOut();
    call();
    meter.EndLeftOut(false);
}

}  // namespace

void LeftOutSystem::OnSceneUnloading(Scene& scene) {
    LeftOut(meter_, [&] { inner_.OnSceneUnloading(scene); });
}
void LeftOutSystem::OnSceneLoaded(Scene& scene) {
    LeftOut(meter_, [&] { inner_.OnSceneLoaded(scene); });
}
void LeftOutSystem::OnPhysicsTweens(Scene& scene, float step) {
    LeftOut(meter_, [&] { inner_.OnPhysicsTweens(scene, step); });
}
void LeftOutSystem::OnPhysicsStep(Scene& scene, float step) {
    LeftOut(meter_, [&] { inner_.OnPhysicsStep(scene, step); });
}
void LeftOutSystem::OnInput(Scene& scene) {
    LeftOut(meter_, [&] { inner_.OnInput(scene); });
}
void LeftOutSystem::OnFrameTweens(Scene& scene, float dt) {
    LeftOut(meter_, [&] { inner_.OnFrameTweens(scene, dt); });
}
void LeftOutSystem::OnEndOfFrame(Scene& scene) {
    LeftOut(meter_, [&] { inner_.OnEndOfFrame(scene); });
}

}  // namespace ks
