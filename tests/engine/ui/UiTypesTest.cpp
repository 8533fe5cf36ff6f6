// The registered field names: a small scene and an animation controller written as assets load into the
// UI, camera and animation components and work.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiTypes.h"

namespace ks {
namespace {

class SoundSwitch : public Component {
public:
    int toggles = 0;
    void OnClickSettingButton() { ++toggles; }
};

constexpr const char* kController = R"({"type": "AnimatorController", "fields": {"layers": [
    {"name": "Base Layer", "defaultWeight": 1, "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 2, "loop": true},
        {"name": "KnifeAttack", "length": 1, "loop": false, "speed": 2,
         "events": [{"time": 0.5, "function": "OnAttacked", "floatParameter": 3}],
         "tracks": [{"bone": "mixamorig:Spine", "keys": [{"time": 0, "rotation": [0, 30, 0]}]}]}]},
    {"name": "Reloading", "defaultWeight": 0, "defaultState": "", "states": []}]}})";

constexpr const char* kScene = R"([
    {"name": "Canvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0, "sortingOrder": 3}],
     "children": [
        {"name": "Sound Button", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
            {"type": "Image", "color": [1, 0, 0, 0.5], "raycastTarget": true, "sprite": "SoundOn",
             "imageType": "Filled", "fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.25},
            {"type": "Button", "interactable": true, "onClick": {"calls": [
                {"target": {"ref": "Canvas/Settings"}, "component": "SoundSwitch", "method": "OnClickSettingButton"}]}},
            {"type": "PointerDownHandler", "onPointerDown": {"calls": []}}]},
        {"name": "Settings", "components": [
            {"type": "RectTransform"},
            {"type": "Text", "text": "Lv. 7", "fontSize": 48, "alignment": "UpperLeft", "color": [0, 0, 0, 1],
             "raycastTarget": false},
            {"type": "SoundSwitch"}]}]},
    {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographic": true, "fieldOfView": 40, "orthographicSize": 7,
         "nearClipPlane": 0.1, "farClipPlane": 50, "depth": 2, "cullingMask": 33}]},
    {"name": "Hero", "components": [{"type": "Animator", "controller": {"asset": "animation/Hero"}, "speed": 1.5}],
     "children": [{"name": "mixamorig:Spine"}]}])";

TEST(UiTypesTest, AuthoredSceneLoadsIntoWorkingComponents) {
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterAssetTypes(registry);
    RegisterUiTypes(registry);
    RegisterUiTypes(registry);  // idempotent
    registry.Component<SoundSwitch>("SoundSwitch");
    UiActions::Register<SoundSwitch>("SoundSwitch", "OnClickSettingButton",
                                     &SoundSwitch::OnClickSettingButton);

    AssetDatabase::ClearCache();
    AssetError error;
    ASSERT_NE(AssetDatabase::LoadDataFromText(kController, "animation/Hero", nullptr, &error), nullptr)
        << error.Message();

    InputSystem input;
    Engine engine;
    engine.AddSystem(&input);
    Scene& scene = engine.CreateEmptyScene("Main");
    LogCapture log;
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(scene, kScene, "scenes/Test.scene.json", &error))
        << error.Message();

    const Canvas& canvas = *scene.Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 3);
    const Image& image = *scene.Find("Canvas/Sound Button")->GetComponent<Image>();
    EXPECT_EQ(image.sprite, "SoundOn");
    EXPECT_EQ(image.imageType, ImageType::Filled);
    EXPECT_EQ(image.fillMethod, FillMethod::Vertical);
    EXPECT_EQ(image.fillOrigin, 1);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    EXPECT_EQ(image.color, Color(1, 0, 0, 0.5f));
    const Text& text = *scene.Find("Canvas/Settings")->GetComponent<Text>();
    EXPECT_EQ(text.text, "Lv. 7");
    EXPECT_EQ(text.fontSize, 48);
    EXPECT_EQ(text.alignment, TextAlignment::UpperLeft);
    EXPECT_FALSE(text.raycastTarget);

    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 50.f);
    EXPECT_FLOAT_EQ(camera->depth, 2.f);
    EXPECT_EQ(camera->cullingMask, 33);

    // The authored click call reaches the switch through the registered operation.
    Input::SetPointer({150, 150}, true);
    engine.Frame();
    Input::SetPointer({150, 150}, false);
    engine.Frame();
    EXPECT_EQ(scene.Find("Canvas/Settings")->GetComponent<SoundSwitch>()->toggles, 1);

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
    animator.CrossFade(Animator::StringToHash("KnifeAttack"), 0.f);
    engine.RunFor(0.2);  // speed 2 x 1.5: the event at 0.5 s of the clip comes after 1/6 s
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(value, 3.f);
    const Quaternion spine = scene.Find("Hero/mixamorig:Spine")->transform().LocalRotation();
    EXPECT_LT(Quaternion::Angle(spine, Quaternion::Euler(0, 30, 0)), 0.01f);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    engine.RemoveSystem(&input);
}

}  // namespace
}  // namespace ks
