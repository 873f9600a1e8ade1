/*
 * Compiles a vertex and a fragment stage, links them and keeps the resulting program until it is
 * replaced or destroyed. Each failing step deletes the GL objects made so far and passes the
 * driver's log up as text. The lazy path wraps the same build and remembers a refusal, so a draw
 * call can ask on every frame without compiling again.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace qv {

namespace {

// The buffer has at least one byte even when the driver reports no log. Returning through c_str()
// cuts the text at its terminator, which the reported length includes.
std::string shader_log(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

// GL joins the three strings in order, so the body can use whatever the preamble and the functions
// declare. Returns 0 on failure, with the log filled in and the shader deleted.
GLuint compile(GLenum stage, const std::string& preamble, const char* functions, const char* body,
               std::string* log) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[3] = {preamble.c_str(), functions ? functions : "", body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = shader_log(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& preamble, const shaders::Source& source,
                      std::string* error) {
    std::string log;
    const GLuint vs = compile(GL_VERTEX_SHADER, preamble, nullptr, source.vertex, &log);
    if (!vs) {
        if (error) *error = std::string("shader '") + source.name + "' vertex stage: " + log;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, preamble, source.fragment_functions, source.fragment,
                              &log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string("shader '") + source.name + "' fragment stage: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Once attached, a shader marked for deletion lives until its program goes, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string link_log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, link_log.data());
        glDeleteProgram(program);
        if (error) *error = std::string("shader '") + source.name + "' link: " + link_log.c_str();
        return false;
    }
    // The old program is dropped only now, so a failed rebuild leaves the previous one in use.
    // Uniform locations looked up earlier belong to the old program and must be fetched again.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

bool GlProgram::ready(const std::string& preamble, const shaders::Source& source) {
    if (program_) return true;
    if (refused_) return false;
    std::string error;
    if (build(preamble, source, &error)) return true;
    refused_ = true;
    std::fprintf(stderr, "quorvale: %s\n", error.c_str());
    return false;
}

int GlProgram::uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

}  // namespace qv
