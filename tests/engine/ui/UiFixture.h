#pragma once
// Small builders for UI test scenes: a screen-space canvas and widgets placed by their bottom-left corner
// in reference pixels (the default screen and reference resolution are both 1080 x 1920, so reference
// pixels are screen pixels unless a test changes the screen).

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ks::test {

inline GameObject& MakeCanvas(Scene& scene, const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& object = scene.CreateGameObject(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
}

// An object with an Image covering [x, x + w] x [y, y + h] of its parent's rectangle.
inline GameObject& MakeWidget(Scene& scene, GameObject& parent, const std::string& name, float x, float y,
                              float w, float h) {
    GameObject& object = scene.CreateGameObject(name, &parent.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vector2(0.f, 0.f);
    rect.anchoredPosition = Vector2(x, y);
    rect.sizeDelta = Vector2(w, h);
    object.AddComponent<Image>();
    return object;
}

// A widget with a Button that counts its clicks into `clicks`.
inline Button& MakeButton(Scene& scene, GameObject& parent, const std::string& name, float x, float y,
                          float w, float h, int& clicks) {
    Button& button = MakeWidget(scene, parent, name, x, y, w, h).AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
}

}  // namespace ks::test
