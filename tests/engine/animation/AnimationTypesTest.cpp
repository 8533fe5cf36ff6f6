// The registered field names: an animation controller and an animator written as assets load and play,
// with the clip event and the bone track of the file.
#include <gtest/gtest.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Loads a controller and a scene from JSON text and plays them, so a renamed field shows up as a
// wrong value, a missing event or an unmoved bone. The controller goes into the asset database
// first, and the scene's Animator then refers to it by asset name. One cross-fade exercises the
// rest: the speeds, the event with its float, and the bone track.
constexpr const char* kController = R"({"type": "AnimatorController", "fields": {"layers": [
    {"name": "Base Layer", "defaultWeight": 1, "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 2, "loop": true},
        {"name": "KnifeAttack", "length": 1, "loop": false, "speed": 2,
         "events": [{"time": 0.5, "function": "OnAttacked", "floatParameter": 3}],
         "tracks": [{"bone": "mixamorig:Spine", "keys": [{"time": 0, "rotation": [0, 30, 0]}]}]}]},
    {"name": "Reloading", "defaultWeight": 0, "defaultState": "", "states": []}]}})";

// The asset name must equal the one the test loads the controller under, and the child must carry
// the bone name used in the track.
constexpr const char* kScene = R"([
    {"name": "Hero", "components": [{"type": "Animator", "controller": {"asset": "animation/Hero"}, "speed": 1.5}],
     "children": [{"name": "mixamorig:Spine"}]}])";

TEST(AnimationTypesTest, AuthoredControllerAndAnimatorLoadAndPlay) {
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterAssetTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterAnimationTypes(registry);  // idempotent

    // Cleared first so that a controller cached earlier under the same name cannot stand in for
    // this text.
    AssetDatabase::ClearCache();
    AssetError error;
    ASSERT_NE(AssetDatabase::LoadDataFromText(kController, "animation/Hero", nullptr, &error), nullptr)
        << error.Message();
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Main");
    // Capturing starts before the scene is built, so the final check covers warnings from loading
    // as well as from playing.
    LogCapture log;
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(scene, kScene, "scenes/Test.scene.json", &error))
        << error.Message();

    Animator& animator = *scene.Find("Hero")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(animator.speed, 1.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator.GetLayerIndex("Reloading"), 1);
    int heard = 0;
    float value = 0.f;
    animator.RegisterEvent("OnAttacked", animator, [&](float v) {
        ++heard;
        value = v;
    });
    // With no fade the spine takes the clip's full rotation, unmixed with Idle.
    animator.CrossFade(Animator::StringToHash("KnifeAttack"), 0.f);
    engine.RunFor(0.2);  // speed 2 x 1.5: the event at 0.5 s of the clip comes after 1/6 s
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(value, 3.f);
    const Quaternion spine = scene.Find("Hero/mixamorig:Spine")->transform().LocalRotation();
    EXPECT_LT(Quaternion::Angle(spine, Quaternion::Euler(0, 30, 0)), 0.01f);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace ks
