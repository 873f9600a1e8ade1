// The bare page the browser figures are measured against: SDL2 opens a WebGL2 canvas the way
// the game does, and each frame draws one full-screen quad with a texture and per-pixel
// diffuse and specular light (a clear alone is no fair floor for a lit scene). It tells the page
// of every frame, as the game does (Module.qvPage.frameDone).
#include <SDL.h>
#include <emscripten.h>
#include <GLES3/gl3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// GLSL ES wants the version directive first, so the literal opens with it directly. Corners run
// from -1 to 1: corner (1, 1) gets texture coordinate (1, 1) and world place (20, 0, 20) on a flat
// floor.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
out vec2 v_uv;
out vec3 v_world;
void main() {
    v_uv = a_pos * 0.5 + 0.5;
    v_world = vec3(a_pos.x * 20.0, 0.0, a_pos.y * 20.0);
    gl_Position = vec4(a_pos, 0.0, 1.0);
})";

// The texture colour also tilts the normal, so the lighting has to be worked out afresh at each
// pixel.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec3 v_world;
uniform sampler2D u_texture;
uniform vec3 u_light_dir;
uniform vec3 u_eye;
uniform float u_time;
out vec4 o_colour;
void main() {
    vec3 albedo = texture(u_texture, v_uv * 8.0 + vec2(u_time * 0.01, 0.0)).rgb;
    vec3 n = normalize(vec3(0.0, 1.0, 0.0) + 0.15 * (albedo - 0.5));
    vec3 l = normalize(-u_light_dir);
    vec3 v = normalize(u_eye - v_world);
    float diffuse = max(dot(n, l), 0.0);
    float specular = pow(max(dot(n, normalize(l + v)), 0.0), 32.0);
    vec3 c = albedo * (0.25 + 0.75 * diffuse) + vec3(0.4) * specular;
    o_colour = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
})";

// A failed compile is reported on stderr only; the shader name is returned either way.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "bare quad shader: %s\n", log);
    }
    return s;
}

// Handed to frame() through the main loop's void pointer. GL ignores a uniform set at location -1.
struct Page {
    SDL_Window* window = nullptr;
    GLuint program = 0;
    GLint time_at = -1;
    float time = 0.0f;
};

// Binds nothing itself: it draws with the program, vertex array and texture that main() left
// bound.
void frame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    // Read again each frame, as the canvas can be resized and its pixels may outnumber the
    // window's units on a dense display.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(page->window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A fixed step, not the clock: 60 frames add 1.0, which scrolls the texture by 0.01 however
    // long they took.
    page->time += 1.0f / 60.0f;
    glUniform1f(page->time_at, page->time);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(page->window);
    // The check lets the quad run in a page that has no qvPage.
    EM_ASM({
        if (Module.qvPage) Module.qvPage.frameDone();
    });
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Static because frame() goes on using it after main() has returned.
    static Page page;
    page.window = SDL_CreateWindow("bare quad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                       SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GL_CreateContext(page.window);

    page.program = glCreateProgram();
    glAttachShader(page.program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(page.program, compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(page.program);
    glUseProgram(page.program);
    // Unit 0 is the active unit by default, so the texture bound further down lands there. Setting
    // uniforms needs the program in use.
    glUniform1i(glGetUniformLocation(page.program, "u_texture"), 0);
    glUniform3f(glGetUniformLocation(page.program, "u_light_dir"), -0.4f, -1.0f, -0.3f);
    glUniform3f(glGetUniformLocation(page.program, "u_eye"), 0.0f, 12.0f, 8.0f);
    page.time_at = glGetUniformLocation(page.program, "u_time");

    // Strip order: the first three corners make one triangle, the last three the other.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // A 256x256 mipmapped noise-and-lines texture, as big as the game's floor textures.
    const int size = 256;
    std::vector<std::uint8_t> pixels(size * size * 4);
    std::uint32_t seed = 12345;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Unsigned overflow wraps, so each run gives the same noise. The top five bits are 0
            // to 31, so grain is 70 to 101.
            seed = seed * 1664525u + 1013904223u;
            const int grain = 70 + int(seed >> 27);
            // Three bright columns in every 64, four stripes across the texture.
            const bool line = (x % 64) < 3;
            std::uint8_t* p = &pixels[(y * size + x) * 4];
            p[0] = line ? 230 : grain;
            p[1] = line ? 230 : grain;
            p[2] = line ? 220 : grain + 6;
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // The mipmapped filter below needs the full chain; without it the texture is incomplete and
    // samples as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The shader's coordinates run to 8 and beyond, so the texture has to tile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // A rate of 0 follows the browser's animation frames; false makes the call return, so main()
    // ends while the loop lives on.
    emscripten_set_main_loop_arg(frame, &page, 0, false);
    return 0;
}
