/*
 * Describes the UI enums, components and records to the TypeRegistry, pairing each text name with
 * a number or a member pointer. Those names are what asset text uses, so changing a string here
 * changes which files can be read, while renaming only the C++ member does not. A member left out
 * of these chains is not known to the registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ks {

void RegisterUiTypes(TypeRegistry& r) {
    // Enum entries are listed by hand: a new enumerator needs its own pair here, with the same
    // number as in the enum.
    r.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
    r.Enum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    r.Enum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    // The numbers go row by row, row * 3 + column: MiddleRight is 1 * 3 + 2 = 5.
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
    // These five fields are the whole stored state; the rectangles are computed from them on
    // request.
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);

    // Holds the fields shared by Image and Text, which name it as their base instead of repeating
    // color and raycastTarget.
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

    // component and method stay plain strings until UiActions::Invoke looks them up, so the
    // operations themselves need their own registration there.
    r.Record<PersistentCall>("PersistentCall")
        .Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method);
    // Only the authored calls are described; run-time listeners are code and have no text form.
    r.Record<UiEvent>("UiEvent").Field("calls", &UiEvent::calls);
    r.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    r.Component<PointerDownHandler>("PointerDownHandler")
        .Field("onPointerDown", &PointerDownHandler::onPointerDown);
}

}  // namespace ks
