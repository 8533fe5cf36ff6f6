// The trace line format other tools read: field order, value rendering, and the log bridge.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Trace.h"

namespace ks {
namespace {

// Routes trace output into an in-memory recorder and compares whole lines, so a change in field
// order, spacing or number rendering fails a test. The fixture installs the recorder before each
// test and takes it out in TearDown, while it still exists, so the static sink is not left
// pointing at a destroyed object. Each test emits events and then reads them back in the order
// they were sent.
class TraceTest : public testing::Test {
protected:
    void SetUp() override { Trace::SetSink(&recorder); }
    void TearDown() override { Trace::SetSink(nullptr); }
    TraceRecorder recorder;
    Engine engine;
};

TEST_F(TraceTest, ValuesRenderAsTheFormatFixes) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& go = scene.CreateGameObject("Enemy 1");
    // The frame count and time stamp every later line: 61 frames of 1/60 s make 1.01667, written
    // as 1.0167.
    engine.RunFrames(61);
    Trace::Hub("AimActive", {true});
    // Vector parts round to three decimals, so 1.23456 becomes 1.235 and -0.0001 becomes 0 with no
    // minus sign.
    Trace::Hub("GetItemFromPool",
               {TraceValue::Enum("PistolBullet"), Vector3{1.23456f, -0.0001f, 2.f}, nullptr});
    Trace::Query("GetPlayerTransform", {}, &go.transform());
    Trace::Hub("SetMoney", {1500.5f});
    Trace::Hub("Text", {"say \"hi\"\n"});
    ASSERT_EQ(recorder.lines.size(), 5u);
    EXPECT_EQ(recorder.lines[0],
              R"({"t": 1.0167, "frame": 61, "kind": "hub", "slot": "AimActive", "args": [true]})");
    EXPECT_EQ(
        recorder.lines[1],
        R"({"t": 1.0167, "frame": 61, "kind": "hub", "slot": "GetItemFromPool", "args": ["PistolBullet", [1.235, 0, 2], null]})");
    EXPECT_EQ(
        recorder.lines[2],
        R"({"t": 1.0167, "frame": 61, "kind": "query", "slot": "GetPlayerTransform", "args": [], "result": "Enemy 1"})");
    EXPECT_EQ(recorder.lines[3],
              R"({"t": 1.0167, "frame": 61, "kind": "hub", "slot": "SetMoney", "args": [1500.5]})");
    EXPECT_EQ(recorder.lines[4],
              R"({"t": 1.0167, "frame": 61, "kind": "hub", "slot": "Text", "args": ["say \"hi\"\n"]})");
}

TEST_F(TraceTest, LogLinesAreTracedOnlyWhileASinkListens) {
    // No frame has run yet, hence time 0 and frame 0.
    Log::Warning("Data Couldnt Found");
    Trace::SetSink(nullptr);
    Log::Info("not traced");
    EXPECT_FALSE(Trace::On());
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0],
              R"({"t": 0, "frame": 0, "kind": "log", "level": "warning", "text": "Data Couldnt Found"})");
}

}  // namespace
}  // namespace ks
