// The registered field names: a small canvas written as an asset loads into the widget components, and
// its authored click call reaches the component it names.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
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

// A component defined by the test itself, to show that a scene can name types the engine does not
// bring along.
class SoundSwitch : public Component {
public:
    int toggles = 0;
    void OnClickSettingButton() { ++toggles; }
};

// The button's click call refers to Canvas/Settings, which comes later in the text, so the
// reference can be resolved only once that object exists. The type, component and method strings
// have to match the names registered in the test.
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
            {"type": "SoundSwitch"}]}]}])";

TEST(UiTypesTest, AuthoredSceneLoadsIntoWorkingComponents) {
    TypeRegistry& registry = TypeRegistry::Instance();
    // All types have to be registered before the scene is built, because the loader finds
    // components by the names in the text.
    RegisterAssetTypes(registry);
    RegisterUiTypes(registry);
    RegisterUiTypes(registry);  // idempotent
    // The component needs two registrations: this one lets the loader create it from its type
    // name, and the next lets an authored call find its method. The first alone would load the
    // scene but leave the click without an operation to run.
    registry.Component<SoundSwitch>("SoundSwitch");
    UiActions::Register<SoundSwitch>("SoundSwitch", "OnClickSettingButton",
                                     &SoundSwitch::OnClickSettingButton);

    AssetError error;
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Main");
    // Opened before loading, so that the check at the end covers warnings from both the load and
    // the click.
    LogCapture log;
    // Stops the test on failure, since the lines below dereference the results of Find and
    // GetComponent without checking them.
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(scene, kScene, "scenes/Test.scene.json", &error))
        << error.Message();

    const Canvas& canvas = *scene.Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 3);
    const Image& image = *scene.Find("Canvas/Sound Button")->GetComponent<Image>();
    EXPECT_EQ(image.sprite, "SoundOn");
    // Enums are written by name in the text, so this checks that "Filled" is mapped to its value,
    // as are the fill method and the alignment below.
    EXPECT_EQ(image.imageType, ImageType::Filled);
    EXPECT_EQ(image.fillMethod, FillMethod::Vertical);
    EXPECT_EQ(image.fillOrigin, 1);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    // The fourth number in the text is the alpha, here 0.5.
    EXPECT_EQ(image.color, Color(1, 0, 0, 0.5f));
    const Text& text = *scene.Find("Canvas/Settings")->GetComponent<Text>();
    EXPECT_EQ(text.text, "Lv. 7");
    EXPECT_EQ(text.fontSize, 48);
    EXPECT_EQ(text.alignment, TextAlignment::UpperLeft);
    EXPECT_FALSE(text.raycastTarget);

    // The authored click call reaches the switch through the registered operation.
    scene.Find("Canvas/Sound Button")->GetComponent<Button>()->Click();
    // Exactly 1: the call was loaded once and ran once, even though the UI types were registered
    // twice.
    EXPECT_EQ(scene.Find("Canvas/Settings")->GetComponent<SoundSwitch>()->toggles, 1);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace ks
