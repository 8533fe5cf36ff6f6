#pragma once
// Screen: the size of the screen in pixels that cameras and the UI map onto.
// Design notes:
// - The game is a phone game in portrait. The size is the project settings' screenWidth x screenHeight
//   (1080 x 1920 unless settings/project.json says otherwise) until something, such as a window that
//   opens at another size, sets it here.
// - Screen space is x right, y up, in pixels, with (0, 0) at the bottom-left corner.

namespace ks::Screen {

// Width of the screen in pixels.
int Width();
// Height of the screen in pixels.
int Height();
// Width divided by height.
float Aspect();
// Sets the size (a window's); sizes below 1 pixel are raised to 1 so that nothing divides by zero.
void SetSize(int width, int height);
// Back to the project settings' size.
void ResetSize();

}  // namespace ks::Screen
