/*
 * Opens one SDL window with an OpenGL context and wraps the calls that present, resize and rename
 * it. Creation checks the settings, starts SDL's video subsystem, then tries a multisampled
 * context before a plain one. The half-built state sits in an Impl whose destructor unwinds it on
 * a failing return. The finished Window takes over that Impl with both handles set, so its methods
 * use them without null checks.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/app/SdlSubsystems.h"

namespace qv {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // The context goes before its window, and the video subsystem stops last because both depend
    // on it. The null checks let a partly finished create() unwind by the same path.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        stop_sdl_subsystem(SDL_INIT_VIDEO);
    }
};

namespace {

// SDL holds these attributes as global state and reads them while creating a window, so this must
// run before SDL_CreateWindow. The reset keeps a second attempt from inheriting values set for an
// earlier one.
void request_context(GlContext context, int msaa) {
    SDL_GL_ResetAttributes();
    if (context == GlContext::es_30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa);
}

}  // namespace

GlContext default_gl_context() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return GlContext::es_30;
#else
    const char* asked = std::getenv("QV_GL_CONTEXT");
    // An unset variable gives null, from which no string_view may be built, so the pointer is
    // tested first. Only the exact text "es" selects ES.
    return asked && std::string_view(asked) == "es" ? GlContext::es_30 : GlContext::desktop_33;
#endif
}

const char* gl_context_name(GlContext context) {
    return context == GlContext::es_30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

std::unique_ptr<Window> Window::create(const WindowSettings& settings, std::string* error) {
    // Returns nullptr so that a failed check can return the call's result directly. The caller may
    // pass a null error to ignore the reason.
    const auto fail = [&](const std::string& why) {
        if (error) *error = "Window: " + why;
        return nullptr;
    };
    const auto in_range = [](int v) { return v >= 1 && v <= 16384; };
    if (!in_range(settings.width) || !in_range(settings.height)) {
        return fail("WindowSettings size must be 1..16384 points per side, got " +
                    std::to_string(settings.width) + "x" + std::to_string(settings.height));
    }
    const int msaa = settings.msaa_samples;
    if (msaa != 0 && msaa != 2 && msaa != 4 && msaa != 8) {
        return fail("WindowSettings.msaa_samples must be 0, 2, 4 or 8, got " +
                    std::to_string(msaa));
    }
    // Returns before an Impl exists, so a subsystem that did not start is not stopped either.
    if (!start_sdl_subsystem(SDL_INIT_VIDEO)) {
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    auto impl = std::make_unique<Impl>();  // from here its destructor undoes the init

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Multisampling is a nicety: if the driver has no such visual, go on without it.
    for (int samples : {msaa, 0}) {
        request_context(settings.context, samples);
        impl->window =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
        if (impl->window) {
            impl->context = SDL_GL_CreateContext(impl->window);
            if (impl->context) break;
            // The pixel format is settled with the window, so a try with other attributes needs a
            // new window. The null handle also tells the check after the loop that nothing was
            // opened.
            SDL_DestroyWindow(impl->window);
            impl->window = nullptr;
        }
        // With msaa 4 the loop tries 4, then 0. With msaa 0 the list is {0, 0}, and this stops a
        // second, identical attempt.
        if (samples == 0) break;
    }
    // SDL may make its first context inside SDL_CreateWindow, so both failures name the one asked.
    const std::string asked = gl_context_name(settings.context);
    if (!impl->window) {
        // The SDL error text is copied into the message before the destructor of impl makes
        // further SDL calls.
        return fail("cannot open a window with an " + asked + " context: " + SDL_GetError());
    }
    if (!impl->context) {
        return fail("cannot get an " + asked + " context: " + SDL_GetError());
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Xvfb and some drivers refuse to change the swap interval; drawing works regardless.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::make_current() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

bool Window::fullscreen() const {
    // The desktop flag contains the SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen
    // counts.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::set_fullscreen(bool on) {
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::toggle_fullscreen() {
    set_fullscreen(!fullscreen());
}

// Can be larger than size() because the window allows high DPI: at a display scale of 2, 1280x720
// points are 2560x1440 pixels.
glm::ivec2 Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

// SDL refuses sizes below 1, so smaller values are raised: (0, 600) asks for 1x600.
void Window::set_size(int width, int height) {
    SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
}

void Window::set_title(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(impl_->window);
}

}  // namespace qv
