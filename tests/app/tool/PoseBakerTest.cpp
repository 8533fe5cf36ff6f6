// The pose baker of the animations build command: the committed controller is what the table bakes on the
// committed skeleton, and a skeleton that cannot carry the table is refused with the bone it lacks.
#include <gtest/gtest.h>

#include "app/tool/PoseBaker.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/support/GameFixture.h"

namespace ks::tool {
namespace {

// Adds nothing to GameTest but a suite name. The tests set no asset root themselves and load by
// path from the one in force.
class PoseBakerTest : public test::GameTest {};

// Bakes the table again in memory and walks the result beside the committed controller, layer by
// layer down to the single key, so a change to the table or the skeleton without a new build shows
// up here.
TEST_F(PoseBakerTest, TheCommittedControllerIsWhatTheTableBakes) {
    AssetError error;
    const Template* skeleton = AssetDatabase::LoadTemplate("templates/characters/Humanoid", &error);
    ASSERT_NE(skeleton, nullptr) << error.Message();
    const AnimatorController* committed =
        AssetDatabase::Load<AnimatorController>("animations/Humanoid", &error);
    ASSERT_NE(committed, nullptr) << error.Message();
    AnimatorController baked;
    std::string why;
    ASSERT_TRUE(BakeController(*skeleton, HumanoidClipLayers(), baked, why)) << why;

    // Ends the failure messages, so whoever changed the table reads which command writes the
    // controller anew.
    const char* rerun = "; run: kerbside-tool animations build";
    // Differing keys are counted and only the first is described: one changed pose can touch many
    // keys, and a failure for each would bury the rest.
    int stale = 0;
    std::string firstStale;
    // The sizes are asserted, not just expected, here and in the loops below: the committed lists
    // are read with the baked lists' indices, so a shorter one would be read past its end.
    ASSERT_EQ(baked.layers.size(), committed->layers.size()) << rerun;
    for (size_t li = 0; li < baked.layers.size(); ++li) {
        const AnimatorLayer& want = baked.layers[li];
        const AnimatorLayer& have = committed->layers[li];
        EXPECT_EQ(have.name, want.name) << rerun;
        EXPECT_EQ(have.defaultWeight, want.defaultWeight) << want.name << rerun;
        EXPECT_EQ(have.defaultState, want.defaultState) << want.name << rerun;
        ASSERT_EQ(have.states.size(), want.states.size()) << want.name << rerun;
        for (size_t si = 0; si < want.states.size(); ++si) {
            const AnimatorState& w = want.states[si];
            const AnimatorState& h = have.states[si];
            EXPECT_EQ(h.name, w.name) << rerun;
            EXPECT_EQ(h.length, w.length) << w.name << rerun;
            EXPECT_EQ(h.loop, w.loop) << w.name << rerun;
            ASSERT_EQ(h.events.size(), w.events.size()) << w.name << rerun;
            for (size_t ei = 0; ei < w.events.size(); ++ei) {
                EXPECT_EQ(h.events[ei].function, w.events[ei].function) << w.name << rerun;
                EXPECT_EQ(h.events[ei].time, w.events[ei].time) << w.name << rerun;
            }
            // Tracks are matched by index, so the same bones in another order count as a
            // difference too.
            ASSERT_EQ(h.tracks.size(), w.tracks.size()) << w.name << rerun;
            for (size_t ti = 0; ti < w.tracks.size(); ++ti) {
                EXPECT_EQ(h.tracks[ti].bone, w.tracks[ti].bone) << w.name << rerun;
                ASSERT_EQ(h.tracks[ti].keys.size(), w.tracks[ti].keys.size()) << w.name << rerun;
                for (size_t ki = 0; ki < w.tracks[ti].keys.size(); ++ki) {
                    const RotationKey& hk = h.tracks[ti].keys[ki];
                    const RotationKey& wk = w.tracks[ti].keys[ki];
                    // A key's time must be equal, while its rotation may be off by an angle below
                    // 0.01, which leaves room for rounding in the stored numbers.
                    if (hk.time == wk.time && Quaternion::Angle(hk.rotation, wk.rotation) < 0.01f) continue;
                    // The count goes up for each differing key, but the old value is 0 only for
                    // the first, so firstStale is set once.
                    if (stale++ == 0)
                        firstStale = w.name + " " + w.tracks[ti].bone + " key " + std::to_string(ki);
                }
            }
        }
    }
    EXPECT_EQ(stale, 0) << "keys differ, first at " << firstStale << rerun;
}

// The cases follow the order of the baker's checks, each skeleton getting one step further than
// the last: the lift chain, a straight lift, the shins, then the bones the table needs beyond the
// legs.
TEST_F(PoseBakerTest, ASkeletonThatCannotCarryThePosesIsRefusedByName) {
    // Enough of a skeleton to get past each check in turn.
    const std::string legs = R"({"name": "mixamorig:LeftUpLeg", "children": [{"name": "mixamorig:LeftLeg",
        "position": [0, -0.4, 0], "children": [{"name": "mixamorig:LeftFoot", "position": [0, -0.4, 0]}]}]},
        {"name": "mixamorig:RightUpLeg", "children": [{"name": "mixamorig:RightLeg", "position": [0, -0.4, 0],
        "children": [{"name": "mixamorig:RightFoot", "position": [0, -0.4, 0]}]}]})";
    // Both arguments are spliced in as raw JSON. knee holds members of the "Hips Lift Knee" object
    // and may not be empty or end in a comma, since a comma follows it; hipsChildren is the inside
    // of a list and may be empty, as in the case without shins.
    auto rig = [&](const std::string& knee, const std::string& hipsChildren) {
        return R"({"name": "Rig", "children": [{"name": "Hips Lift", "children": [{"name": "Hips Lift Knee", )" +
               knee + R"(, "children": [{"name": "mixamorig:Hips", "position": [0, 0.45, 0], "children": [)" +
               hipsChildren + "]}]}]}]}";
    };
    struct Case {
        const char* name;
        std::string json;
        std::string error;
    };
    // The leaning lift is 0.1 off to the side. The turned one sits straight above, but its
    // rotation carries the hips, 0.45 up from it, off the vertical, so checking positions alone
    // would let it pass.
    const Case cases[] = {
        {"no lift chain", R"({"name": "Rig", "children": [{"name": "mixamorig:Hips"}]})",
         "expected the chain \"Hips Lift\" > \"Hips Lift Knee\" > \"mixamorig:Hips\""},
        {"a leaning lift", rig(R"("position": [0.1, 0.45, 0])", legs),
         "expected \"Hips Lift Knee\" and the hips straight above"},
        {"a turned lift", rig(R"("position": [0, 0.45, 0], "rotation": [10, 0, 0])", legs),
         "expected \"Hips Lift Knee\" and the hips straight above"},
        {"no shins", rig(R"("position": [0, 0.45, 0])", ""), "expected the bone \"mixamorig:LeftLeg\""},
        {"no arms", rig(R"("position": [0, 0.45, 0])", legs), "which is missing"},
    };
    for (const Case& c : cases) {
        AssetError error;
        // The text is loaded under a made-up path that holds the case's name, which the baker's
        // message must then begin with.
        const Template* skeleton =
            AssetDatabase::LoadTemplateFromText(c.json, std::string("templates/test/") + c.name, &error);
        ASSERT_NE(skeleton, nullptr) << c.name << ": " << error.Message();
        AnimatorController out;
        std::string why;
        EXPECT_FALSE(BakeController(*skeleton, HumanoidClipLayers(), out, why)) << c.name;
        EXPECT_NE(why.find(c.error), std::string::npos) << c.name << ": " << why;
        // Searching backwards from position 0 can match only at the very start, so this gives 0
        // when the message begins with the path and npos otherwise, even if the path stands
        // further on.
        EXPECT_EQ(why.rfind(std::string("templates/test/") + c.name + ": ", 0), 0u)
            << c.name << ": names the file";
    }
}

}  // namespace
}  // namespace ks::tool
