/*
 * Opens a window, builds one shader program, one quad and one texture in its GL context, and draws
 * them once per call. create() does the work that need not be repeated, uniforms included, so
 * frame() only restores the state it depends on, clears, draws and swaps. Both share Impl, which
 * owns the window and the GL names made in its context. That context has to be current for each GL
 * call, the deletes at the end included.
 */
#include "BareLitQuad.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/Window.h"

namespace qv::bench {

namespace {

// The window's context (Window.h) says which shading language the quad is written in.
const char* shader_version() {
    // GLSL wants #version before anything else, so this string goes ahead of the body. ES 3.00 has
    // no default float precision in fragment shaders, hence the extra line there.
    return default_gl_context() == GlContext::es_30 ? "#version 300 es\nprecision highp float;\n"
                                                    : "#version 330 core\n";
}

// A ground seen from a driver's height: every pixel has its own world point, normal and uv.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_corner;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    v_world = vec3(a_corner.x * 30.0, 0.0, -a_corner.y * 30.0 - 32.0);
    v_normal = normalize(vec3(0.1, 1.0, 0.05));
    v_uv = a_corner * 6.0;
    gl_Position = vec4(a_corner, 0.0, 1.0);
}
)";

// Fog starts 20 units from the camera and would be full at 80. At the screen's centre v_world is
// (0, 0, -32), about 32 from the camera at height 1.6, so f is about 0.2; at the top corners the
// distance is about 69 and f about 0.8.
constexpr const char* kFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec3 u_sun_dir;
uniform vec3 u_camera_pos;
out vec4 o_colour;
void main() {
    vec4 albedo = texture(u_texture, v_uv);
    vec3 n = normalize(v_normal);
    vec3 light = vec3(0.3) + vec3(0.9) * max(dot(n, u_sun_dir), 0.0);
    float f = clamp((length(v_world - u_camera_pos) - 20.0) / 60.0, 0.0, 1.0);
    o_colour = vec4(mix(albedo.rgb * light, vec3(0.7, 0.75, 0.8), f), 1.0);
}
)";

// Returns 0 when compilation fails, which create() tests for; 0 is never a valid shader name.
unsigned compile(GLenum stage, const char* body) {
    const GLuint s = glCreateShader(stage);
    const char* parts[2] = {shader_version(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

}  // namespace

struct BareLitQuad::Impl {
    std::unique_ptr<Window> window;
    unsigned program = 0, vao = 0, vbo = 0, texture = 0;
    // Runs before the members are destroyed, so the window and its context still exist for the
    // deletes. After a failed create() the names may still be 0, which GL ignores.
    ~Impl() {
        if (!window) return;
        window->make_current();
        glDeleteProgram(program);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteTextures(1, &texture);
    }
};

// Returns null on failure, with the message in error where the caller passed one. The GL calls
// below rely on the new window's context being current.
std::unique_ptr<BareLitQuad> BareLitQuad::create(std::string* error) {
    auto d = std::make_unique<Impl>();
    WindowSettings w;
    w.title = "bare lit quad";
    w.vsync = false;
    d->window = Window::create(w, error);
    if (!d->window) return nullptr;
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertex);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        if (error) *error = "the bare quad's shader does not compile";
        return nullptr;
    }
    d->program = glCreateProgram();
    glAttachShader(d->program, vs);
    glAttachShader(d->program, fs);
    glLinkProgram(d->program);
    // An attached shader is only marked here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // glUniform writes to the program in use, and the values stay with it, so frame() need not set
    // them again.
    glUseProgram(d->program);
    glUniform1i(glGetUniformLocation(d->program, "u_texture"), 0);
    glUniform3f(glGetUniformLocation(d->program, "u_sun_dir"), 0.5f, 0.8f, 0.3f);
    glUniform3f(glGetUniformLocation(d->program, "u_camera_pos"), 0.0f, 1.6f, 0.0f);

    // Strip order: bottom left, bottom right, top left, top right, giving two triangles that cover
    // the whole clip space.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &d->vao);
    glGenBuffers(1, &d->vbo);
    glBindVertexArray(d->vao);
    glBindBuffer(GL_ARRAY_BUFFER, d->vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records this layout together with the buffer bound now, so frame() binds
    // only the array. Index 0 matches the location of a_corner.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // A 256x256 checker with mipmaps, like the game's floors.
    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Squares are 32 texels wide: x 40, y 0 gives 1 + 0, odd, so 200; x 40, y 40 gives 1 +
            // 1, even, so 90.
            const unsigned char v = ((x / 32 + y / 32) % 2) ? 200 : 90;
            unsigned char* p = &pixels[(y * 256 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    glGenTextures(1, &d->texture);
    glBindTexture(GL_TEXTURE_2D, d->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // Has to follow the upload, since the smaller levels are computed from level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return std::unique_ptr<BareLitQuad>(new BareLitQuad(std::move(d)));
}

BareLitQuad::BareLitQuad(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr can delete Impl only where its definition is known.
BareLitQuad::~BareLitQuad() = default;

void BareLitQuad::frame() {
    Impl& d = *impl_;
    // Another window may have been drawn since the last call, leaving its context current.
    d.window->make_current();
    const glm::ivec2 size = d.window->drawable_size();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    // Depth-tested and written, as the game's ground is.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Clearing obeys the depth mask and the scissor test, so both are set first. The quad's depth
    // of 0.5 then passes GL_LESS against the cleared 1.0.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(d.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glBindVertexArray(d.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    d.window->swap();
}

}  // namespace qv::bench
