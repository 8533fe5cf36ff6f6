/*
 * Answers size queries from the size set by SetSize or, without one, from the project settings,
 * read on each call. Both sources are clamped to 1 pixel.
 */
#include "engine/camera/Screen.h"

#include "engine/assets/ProjectSettings.h"

namespace ks::Screen {
namespace {

struct Override {
    bool set = false;
    int width = 0;
    int height = 0;
};

Override& Size() {
    static Override size;
    return size;
}

int AtLeastOne(int v) {
    return v < 1 ? 1 : v;
}

}  // namespace

int Width() {
    return AtLeastOne(Size().set ? Size().width : ProjectSettings::Current().screenWidth);
}
int Height() {
    return AtLeastOne(Size().set ? Size().height : ProjectSettings::Current().screenHeight);
}
float Aspect() {
    return static_cast<float>(Width()) / static_cast<float>(Height());
}

void SetSize(int width, int height) {
    Size() = {true, AtLeastOne(width), AtLeastOne(height)};
}

void ResetSize() {
    // A default Override has set = false, which hands the queries back to the settings.
    Size() = Override{};
}

}  // namespace ks::Screen
