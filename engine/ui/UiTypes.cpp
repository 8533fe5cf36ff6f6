#include "engine/ui/UiTypes.h"

#include "engine/animation/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ks {
namespace {

void RegisterCameraTypes(TypeRegistry& r) {
    r.Component<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

void RegisterAnimationTypes(TypeRegistry& r) {
    r.Record<AnimationEventDef>("AnimationEvent")
        .Field("time", &AnimationEventDef::time)
        .Field("function", &AnimationEventDef::function)
        .Field("floatParameter", &AnimationEventDef::floatParameter);
    r.Record<RotationKey>("RotationKey")
        .Field("time", &RotationKey::time)
        .Field("rotation", &RotationKey::rotation);
    r.Record<BoneTrack>("BoneTrack").Field("bone", &BoneTrack::bone).Field("keys", &BoneTrack::keys);
    r.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("events", &AnimatorState::events)
        .Field("tracks", &AnimatorState::tracks);
    r.Record<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("defaultWeight", &AnimatorLayer::defaultWeight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states);
    r.DataAsset<AnimatorController>("AnimatorController").Field("layers", &AnimatorController::layers);
    r.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

void RegisterWidgetTypes(TypeRegistry& r) {
    r.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
    r.Enum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    r.Enum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    r.Enum<TextAlignment>("TextAlignment", {{"UpperLeft", 0},
                                            {"UpperCenter", 1},
                                            {"UpperRight", 2},
                                            {"MiddleLeft", 3},
                                            {"MiddleCenter", 4},
                                            {"MiddleRight", 5},
                                            {"LowerLeft", 6},
                                            {"LowerCenter", 7},
                                            {"LowerRight", 8}});

    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);

    r.AbstractComponent<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    r.Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount);
    r.Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);

    r.Record<PersistentCall>("PersistentCall")
        .Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method);
    r.Record<UiEvent>("UiEvent").Field("calls", &UiEvent::calls);
    r.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    r.Component<PointerDownHandler>("PointerDownHandler")
        .Field("onPointerDown", &PointerDownHandler::onPointerDown);
}

}  // namespace

void RegisterUiTypes(TypeRegistry& registry) {
    RegisterCameraTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterWidgetTypes(registry);
}

}  // namespace ks
