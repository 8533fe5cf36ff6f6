#pragma once
// Window: the SDL window and its OpenGL 3.3 core context; the one owner of SDL's video subsystem.
// Design notes:
// - Portrait by default (540 x 960 window pixels), resizable; the game's screen is drawn into it
//   letterboxed (Letterbox.h), so any size shows all of it.
// - A hidden window serves screenshots without showing anything (with SDL's offscreen driver no display
//   is needed at all). Vsync is asked for and skipped quietly where the driver has none (some claim it
//   and do not wait, so the runner also caps its frame rate).
// - Open fails with a one-line reason (no display, no GL 3.3) instead of aborting; the caller decides
//   whether that ends the run. Where SDL finds no display and falls back to a driver that shows nothing,
//   a visible window fails too (unless SDL_VIDEODRIVER asked for that driver). One window at a time.

#include <memory>
#include <string>

struct SDL_Window;

namespace ks {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool hidden = false;
    // Use SDL's offscreen video driver (EGL, no display server) unless SDL_VIDEODRIVER names another.
    bool offscreen = false;
    std::string title = "Kerbside";
};

class Window {
public:
    // Opens the window with a current GL context, or returns nullptr and says why in `error`.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in window pixels (what mouse positions use).
    void Size(int& width, int& height) const;
    // Size of the drawable in framebuffer pixels (larger on high-density displays).
    void DrawableSize(int& width, int& height) const;
    // Shows the frame drawn into the default framebuffer.
    void Swap();
    // The video driver in use ("x11", "wayland", "offscreen", ...).
    std::string DriverName() const;

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
};

}  // namespace ks
