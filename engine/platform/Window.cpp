#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

namespace ks {
namespace {

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!std::getenv("SDL_VIDEODRIVER")) {
        if (options.offscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        } else if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            // No display server: only a console's own display is left (and SDL's Wayland probe would
            // print its complaint about the missing server first).
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SdlError("no display to open a window on");
        return nullptr;
    }
    // Without a display SDL may fall back to a driver that shows nothing; a window nobody sees is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if (!options.offscreen && !std::getenv("SDL_VIDEODRIVER") &&
        (driverName == "offscreen" || driverName == "dummy")) {
        error = "no display to open a window on (SDL fell back to its " + driverName + " driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Loaded once more than the windows need, so that closing the last window does not unload it.
    static bool glLibraryHeld = false;
    if (!glLibraryHeld) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = SdlError("no OpenGL library for a window");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        glLibraryHeld = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own target
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = SdlError("the window cannot be opened");
        return nullptr;  // video stays up with the GL library held (see ~Window)
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SdlError("no OpenGL 3.3 core context");
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    return std::unique_ptr<Window>(new Window(window, context));
}

// SDL's video subsystem and its GL library stay loaded for the process once a window was opened:
// unloading them unloads the GL driver, whose last allocations then count as leaks under the sanitizers,
// and a later window (a test's, a screenshot run's) would load it all again.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

void Window::Size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

std::string Window::DriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace ks
