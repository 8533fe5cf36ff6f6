// The humanoid's animation controller asset: one state per AnimationType name, the reload layer, the clip
// events the animation component listens for, and which clips loop.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/EnumController.h"
#include "engine/animation/AnimatorController.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Reads the controller asset as plain data, without playing anything. SetUp indexes the states of
// all layers by name and fails when a name occurs twice, so the tests can look a state up without
// naming its layer. The hit reactions are recognised by the ending of their names, which lets the
// event and length checks pick up new ones by themselves.
constexpr const char* kController = "animations/Humanoid";

class HumanoidControllerTest : public test::GameTest {
protected:
    void SetUp() override {
        AssetError error;
        controller = AssetDatabase::Load<AnimatorController>(kController, &error);
        ASSERT_NE(controller, nullptr) << error.Message();
        for (size_t li = 0; li < controller->layers.size(); ++li)
            for (const AnimatorState& state : controller->layers[li].states) {
                // emplace keeps the first state of a repeated name, while layerOf on the next line
                // takes the last one. The pointers lead into the loaded controller, which stays
                // const here.
                EXPECT_TRUE(states.emplace(state.name, &state).second) << state.name << " is in two places";
                layerOf[state.name] = static_cast<int>(li);
            }
    }

    // An unknown name gives an empty state instead of a null pointer, so a missing state shows up
    // as a failed expectation, for example as 0 events where 1 is wanted.
    const AnimatorState& State(const std::string& name) const {
        static const AnimatorState none;
        auto it = states.find(name);
        return it == states.end() ? none : *it->second;
    }

    const AnimatorController* controller = nullptr;
    std::map<std::string, const AnimatorState*> states;
    std::map<std::string, int> layerOf;
};

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(HumanoidControllerTest, EveryAnimationTypeIsAStateAndNothingElseIs) {
    for (std::string_view name : EnumNames<AnimationType>::names)
        EXPECT_TRUE(states.count(std::string(name))) << "no state " << name;
    // With each enum name found above, equal sizes mean that no state is left over.
    EXPECT_EQ(states.size(), EnumNames<AnimationType>::names.size());
    // gtest evaluates the streamed message only on failure, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(controller->Problems(kController).empty()) << controller->Problems(kController).front();
}

TEST_F(HumanoidControllerTest, TheReloadLayerHoldsBothReloadsAndWaitsAtWeightZero) {
    ASSERT_EQ(controller->layers.size(), 2u);
    const AnimatorLayer& body = controller->layers[0];
    EXPECT_EQ(body.defaultState, "PistolIdle");
    EXPECT_EQ(body.defaultWeight, 1.f);
    const AnimatorLayer& reloading = controller->layers[1];
    EXPECT_EQ(reloading.name, "Reloading");
    // At weight 0 the layer adds nothing to the pose until code raises the weight.
    EXPECT_EQ(reloading.defaultWeight, 0.f);
    EXPECT_EQ(reloading.defaultState, "");
    ASSERT_EQ(reloading.states.size(), 2u);
    EXPECT_EQ(layerOf["PistolReloading"], 1);
    EXPECT_EQ(layerOf["RifleReloading"], 1);
}

TEST_F(HumanoidControllerTest, ClipEventsCallTheAnimationComponentWhereItExpects) {
    // The time is a marker and not a moment: -2 wants the event exactly at the state's length,
    // while another value, such as the -1 of KnifeAttack, wants it after 0 and before the length.
    struct Expected {
        std::string function;
        float time;  // < 0: strictly inside the clip
        float parameter;
    };
    std::map<std::string, Expected> expected = {
        {"PistolReloading", {"ReloadingComplate", -2.f, 0.f}},
        {"RifleReloading", {"ReloadingComplate", -2.f, 0.f}},
        {"KnifeAttack", {"OnAttacked", -1.f, 0.f}},
    };
    for (const auto& [name, state] : states)
        if (EndsWith(name, "HitReaction")) expected[name] = {"BackTheAttack", -2.f, 0.f};
    // Eleven body parts for each of three weapons make 33. The fixed total reveals a reaction that
    // is missing or named differently, which the loop above would simply pass over.
    ASSERT_EQ(expected.size(), 3u + 35u) << "33 body-part reactions and the two plain ones";

    for (const auto& [name, want] : expected) {
        const AnimatorState& state = State(name);
        // Fatal, because the next line reads the first event.
        ASSERT_EQ(state.events.size(), 1u) << name;
        const AnimationEventDef& e = state.events[0];
        EXPECT_EQ(e.function, want.function) << name;
        EXPECT_EQ(e.floatParameter, want.parameter) << name;
        if (want.time == -2.f)
            EXPECT_FLOAT_EQ(e.time, state.length) << name << ": fires at the clip's end";
        else
            EXPECT_TRUE(e.time > 0.f && e.time < state.length) << name << ": fires mid-clip at " << e.time;
    }
    for (const auto& [name, state] : states)
        if (!expected.count(name)) {
            // Together with the loop above this makes the table complete: an event added to
            // another state fails until it is listed.
            EXPECT_TRUE(state->events.empty()) << name << " calls nothing";
        }
}

TEST_F(HumanoidControllerTest, HeldPosesLoopAndOneShotsEnd) {
    struct Case {
        const char* state;
        bool loop;
    };
    const Case cases[] = {
        {"PistolIdle", true},
        {"RifleRun", true},
        {"KnifeRunning", true},
        {"PistolAimingIdle", true},
        {"RifleCoverWait", true},
        {"PistolLowerWallCoverIdle", true},
        {"CoverShootingRifle", true},
        {"Driving", true},
        {"FirstPersonRifleIdle", true},
        {"PistolShooting", false},
        {"FiringRifle", false},
        {"RifleKneelingFire", false},
        {"PistolKneelingUp", false},
        {"CarOut", false},
        {"KnifeAttack", false},
        {"PistolReloading", false},
        {"KnifeHeadHitReaction", false},
    };
    for (const Case& c : cases) {
        // Checked first because State answers an unknown name with an empty state, whose values
        // would make the messages below misleading.
        ASSERT_TRUE(states.count(c.state)) << c.state;
        EXPECT_EQ(State(c.state).loop, c.loop) << c.state;
        EXPECT_GT(State(c.state).length, 0.f) << c.state;
    }
    // An enemy resumes 0.65 s after a hit, so a reaction must be over by then.
    for (const auto& [name, state] : states)
        if (EndsWith(name, "HitReaction")) {
            EXPECT_LE(state->length, 0.65f) << name;
        }
}

TEST_F(HumanoidControllerTest, EveryStatePosesTheBodyAndReloadsOnlyTheArmsAndHead) {
    // Also needed for the loop below, which would pass without checking anything if a reload had
    // no tracks.
    for (const auto& [name, state] : states) EXPECT_FALSE(state->tracks.empty()) << name << " poses nothing";
    for (const char* reload : {"PistolReloading", "RifleReloading"})
        for (const BoneTrack& track : State(reload).tracks) {
            // The search is for a part of the name, so "Arm" also covers the forearms and "Hand"
            // the finger bones; neck and head must match exactly.
            const bool upper = track.bone.find("Arm") != std::string::npos ||
                               track.bone.find("Hand") != std::string::npos ||
                               track.bone == "mixamorig:Neck" || track.bone == "mixamorig:Head";
            EXPECT_TRUE(upper) << reload << " turns " << track.bone;
        }
}

}  // namespace
}  // namespace ks
