#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace qv {

// The GL context the window asks for. A phone (and a browser) always has OpenGL ES 3.0; on a
// desktop it is OpenGL 3.3 core unless QV_GL_CONTEXT=es in the environment asks for the phone's
// ES 3.0 there, which is how the phone renderer is tried and tested on a desktop.
enum class GlContext { desktop_33, es_30 };
GlContext default_gl_context();
const char* gl_context_name(GlContext context);

struct WindowSettings {
    std::string title = "Quorvale";
    int width = 1280;  // window points, 1..16384
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  // desktop fullscreen from the start
    bool vsync = true;        // may be refused by the driver; that is not an error
    int msaa_samples = 0;     // 0, 2, 4 or 8; falls back to 0 if the driver refuses
    GlContext context = default_gl_context();
    // Never shown: a GL context for tools. Mesa's software driver still keeps the pixels for
    // read_pixels; other drivers need not.
    bool hidden = false;
};

// The game's window with its GL context (see GlContext), current on the creating thread. It does not read events: the input code polls SDL itself and can match
// window events by id().
// Destroy the Renderer before its Window: the GL objects die with the context.
class Window {
public:
    // Starts SDL's video subsystem. On failure returns null and says why.
    static std::unique_ptr<Window> create(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swap();
    void make_current();

    void toggle_fullscreen();
    void set_fullscreen(bool on);
    bool fullscreen() const;

    glm::ivec2 drawable_size() const;  // pixels: what the Renderer draws into
    glm::ivec2 size() const;           // points: what mouse and touch positions use
    void set_size(int width, int height);
    void set_title(const std::string& title);
    std::uint32_t id() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
