// The figures of --stats from known samples: nearest-rank percentiles, thinning a long run into its
// storage, the warm-up skipped in each stretch of the measured phase, allocations per frame, game seconds
// per wall second, and the report's lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/runner/FrameStats.h"

namespace ks {
namespace {

// Feeds hand-made samples to FrameSeries and FrameStats and compares the figures with values
// worked out by hand. The series tests read the numbers directly. The stats tests record frames,
// ask for the report and pick single lines out of its text with LineOf, which splits it through
// Lines, so they pin the wording as well as the arithmetic. Where samples are recorded, storage is
// reserved first.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    // getline drops the line ends and yields no extra empty line after a final newline, so the
    // count equals the number of report lines.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The report line that starts with this label ("stats: frame ms, fights:"), or "".
std::string LineOf(const std::string& report, const std::string& label) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // The first matching line wins.
    for (const std::string& line : Lines(report))
        if (line.rfind(label, 0) == 0) return line;
    return "";
}

TEST(FrameSeriesTest, PercentilesAreNearestRank) {
    struct Case {
        const char* name;
        std::vector<float> samples;  // in the order recorded
        float median, p99, max;
    };
    // The hundred samples are recorded in descending order, so a percentile that trusted the
    // recording order would come out wrong.
    std::vector<float> hundred, thousand;
    for (int i = 100; i >= 1; --i) hundred.push_back(static_cast<float>(i));
    for (int i = 1; i <= 1000; ++i) thousand.push_back(static_cast<float>(i));
    std::vector<float> oneSlow(99, 1.f);
    oneSlow.push_back(40.f);
    // The rank is p/100 * n rounded up. For four samples the median is rank 2, value 2, and the
    // 99th percentile is 3.96 rounded up to rank 4, value 4. For three samples the median is 1.5
    // rounded up to rank 2, value 5.
    const Case cases[] = {
        {"one sample", {7.f}, 7.f, 7.f, 7.f},
        {"an even count takes the lower middle", {4.f, 1.f, 3.f, 2.f}, 2.f, 4.f, 4.f},
        {"an odd count takes the middle", {5.f, 1.f, 9.f}, 5.f, 9.f, 9.f},
        {"100 samples: the 99th is the second largest", hundred, 50.f, 99.f, 100.f},
        {"1000 samples", thousand, 500.f, 990.f, 1000.f},
        {"one slow frame in a hundred sets only the max", oneSlow, 1.f, 1.f, 40.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameSeries series;
        // Room for every sample means nothing is thinned, so the percentiles are exact recorded
        // values and can be compared without a tolerance.
        series.Reserve(c.samples.size());
        for (float s : c.samples) series.Add(s);
        EXPECT_EQ(series.Percentile(50), c.median);
        EXPECT_EQ(series.Percentile(99), c.p99);
        EXPECT_EQ(series.Max(), c.max);
        EXPECT_EQ(series.Frames(), c.samples.size());
    }
    // A series with no samples and no storage reports zeros; there is no rank to look up and no
    // count to divide by.
    FrameSeries empty;
    EXPECT_EQ(empty.Percentile(50), 0.f);
    EXPECT_EQ(empty.Mean(), 0.0);
}

TEST(FrameSeriesTest, ARunLongerThanItsStorageIsThinnedEvenlyAndKeepsExactMaxAndMean) {
    struct Case {
        size_t capacity;
        int frames;
    };
    // The last case fills its storage exactly; the other three overflow it, from 9 frames in 4
    // places to 1000 in 64.
    for (const Case& c : {Case{8, 100}, Case{4, 9}, Case{64, 1000}, Case{1000, 1000}}) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", frames " + std::to_string(c.frames));
        FrameSeries series;
        series.Reserve(c.capacity);
        // Frame i takes i + 1 units, so the samples kept show which frames they came from.
        for (int i = 0; i < c.frames; ++i) series.Add(static_cast<float>(i + 1));
        EXPECT_LE(series.Kept(), c.capacity);
        EXPECT_GE(series.Kept(), c.capacity / 2) << "no more than half the storage is given up";
        EXPECT_EQ(series.Frames(), static_cast<uint64_t>(c.frames));
        EXPECT_EQ(series.Max(), static_cast<float>(c.frames));
        // The mean of 1 to n is (n + 1) / 2, so 100 frames give 50.5. It has to cover the frames
        // that were thinned out as well, or it would drift from this value.
        EXPECT_DOUBLE_EQ(series.Mean(), (c.frames + 1) / 2.0);
        // Evenly spread over the run: the median of the kept frames lies near the run's middle.
        EXPECT_NEAR(series.Percentile(50), c.frames / 2.0, c.frames / 8.0 + 1);
    }
}

TEST(FrameStatsTest, PhaseFramesCountOnceWarmInEachStretch) {
    FrameStats stats("fights", true);
    stats.Reserve(1000);
    // Every frame of a batch takes the same time and allocates nothing, so only the order of the
    // batches and their phase flag matter.
    auto frames = [&stats](int count, bool inPhase, double seconds) {
        for (int i = 0; i < count; ++i) stats.Record({seconds, 0, 0, inPhase});
    };
    frames(10, false, 0.001);                           // merge screen
    frames(FrameStats::kWarmFrames, true, 0.050);       // a fight's first second: not measured
    frames(40, true, 0.002);                            // measured
    // Leaving the phase ends the stretch. Without this gap the next 70 frames would continue the
    // warm first fight, and 110 frames would be measured instead of 50.
    frames(5, false, 0.001);                            // between fights
    frames(FrameStats::kWarmFrames + 10, true, 0.003);  // another fight: 10 measured, after its warm-up
    const std::string report = stats.Report();
    // Whole run: 10 + 60 + 40 + 5 + 70 = 185. In the phase: 60 + 40 + 70 = 170. Measured: 40 from
    // the first fight and 10 from the second.
    EXPECT_EQ(LineOf(report, "stats: frames:"),
              "stats: frames: 185 in the whole run, 170 in fights (50 measured, after the first 60 of each)");
    // Of the 50 measured frames 40 take 2 ms and 10 take 3 ms. Rank 25 is 2, rank 50 is 3, and the
    // mean is (80 + 30) / 50 = 2.2.
    EXPECT_EQ(LineOf(report, "stats: frame ms, fights:"),
              "stats: frame ms, fights: median 2.000 p99 3.000 max 3.000 mean 2.200");
    // The whole run includes the warm-up frames: 15 at 1 ms, 40 at 2, 70 at 3 and 60 at 50. The
    // median is rank 93 of 185, which falls among the 3 ms frames.
    EXPECT_EQ(
        LineOf(report, "stats: frame ms, whole run:").rfind("stats: frame ms, whole run: median 3.000", 0),
        0u)
        << report;
    EXPECT_NE(LineOf(report, "stats: frame ms, whole run:").find("max 50.000"), std::string::npos) << report;
}

TEST(FrameStatsTest, AllocationsPerFrameAndGamePerWallFromKnownCounts) {
    struct Case {
        const char* name;
        bool newCounted;
        std::vector<FrameSample> samples;
        const char* wholeLine;
        const char* phaseLine;
    };
    // A sample is seconds, operator new calls, Bullet allocations and the phase flag. In the first
    // case 14 / 3 = 4.667 and 2 / 3 = 0.667 add up to 5.333, and the busiest frame has 10 + 2 =
    // 12. Its single phase frame is still warm-up, so the phase line has nothing to show.
    const Case cases[] = {
        {"counted, a quiet phase",
         true,
         {{0.001, 10, 2, false}, {0.001, 0, 0, true}, {0.001, 4, 0, false}},
         "stats: allocations per frame, whole run: 5.333 (operator new 4.667, Bullet 0.667; most in one "
         "frame 12)",
         "stats: allocations per frame, fights: no measured frames"},
        {"operator new not counted",
         false,
         {{0.001, 0, 3, false}, {0.001, 0, 1, false}},
         "stats: allocations per frame, whole run: Bullet 2.000 (operator new is not counted by this "
         "program; most "
         "in one frame 3)",
         "stats: allocations per frame, fights: no measured frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStats stats("fights", c.newCounted);
        stats.Reserve(c.samples.size());
        for (const FrameSample& s : c.samples) stats.Record(s);
        const std::string report = stats.Report();
        EXPECT_EQ(LineOf(report, "stats: allocations per frame, whole run:"), c.wholeLine);
        EXPECT_EQ(LineOf(report, "stats: allocations per frame, fights:"), c.phaseLine);
    }

    FrameStats stats("fights", true);
    stats.Reserve(FrameStats::kWarmFrames + 4);
    // These frames carry 200 allocations each, so counting even one of them would spoil the phase
    // average below.
    for (int i = 0; i < FrameStats::kWarmFrames; ++i) stats.Record({0.001, 100, 100, true});
    // Four measured frames with 0 + 0 + 3 + 1 = 4 allocations give a mean of 1 and a maximum of 3.
    for (uint64_t news : {0u, 0u, 3u, 1u}) stats.Record({0.001, news, 0, true});
    // The pilot's costs are reported on a line of their own: (0.5 + 1.5) / 2 = 1 ms and 2 / 2 = 1
    // allocation per call.
    stats.RecordPilot(0.0005, 2);
    stats.RecordPilot(0.0015, 0);
    // 120 game seconds in 0.5 wall seconds is a rate of 240.
    stats.SetLoop(120.0, 0.5);
    const std::string report = stats.Report();
    EXPECT_EQ(
        LineOf(report, "stats: allocations per frame, fights:"),
        "stats: allocations per frame, fights: 1.000 (operator new 1.000, Bullet 0.000; most in one frame 3)")
        << "the warm-up's allocations are left out";
    EXPECT_EQ(LineOf(report, "stats: pilot per frame:"),
              "stats: pilot per frame: mean 1.000 ms, max 1.500 ms, 1.000 allocations (left out of the frame "
              "figures)");
    EXPECT_EQ(LineOf(report, "stats: game seconds per wall second:"),
              "stats: game seconds per wall second: 240.0 (120.00 game s in 0.500 wall s)");
}

TEST(FrameStatsTest, TheReportHasOneLabelledLinePerFigure) {
    // With an empty phase name the labels fall back to the word "phase", and with nothing recorded
    // each figure still gets its line.
    FrameStats stats("", true);
    const std::string report = stats.Report();
    const std::vector<std::string> lines = Lines(report);
    const char* labels[] = {"stats: frames:",
                            "stats: frame ms, whole run:",
                            "stats: frame ms, phase:",
                            "stats: allocations per frame, whole run:",
                            "stats: allocations per frame, phase:",
                            "stats: pilot per frame:",
                            "stats: game seconds per wall second:"};
    // This has to stop the test on a mismatch, because the loop below uses the line index on the
    // label array.
    ASSERT_EQ(lines.size(), std::size(labels)) << report;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(labels[i], 0), 0u) << lines[i];
    EXPECT_EQ(report.back(), '\n');
    EXPECT_EQ(LineOf(report, "stats: frame ms, whole run:"),
              "stats: frame ms, whole run: no measured frames");
    EXPECT_EQ(LineOf(report, "stats: pilot per frame:"), "stats: pilot per frame: no pilot");
    // No wall time was set, so the rate is given as unknown instead of dividing by zero.
    EXPECT_EQ(LineOf(report, "stats: game seconds per wall second:"),
              "stats: game seconds per wall second: unknown (0.00 game s in no wall time)");
}

}  // namespace
}  // namespace ks
