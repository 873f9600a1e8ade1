#pragma once

#include <string>

#include "platform/render/ShaderSources.h"

namespace qv {

// A linked GL shader program. Needs a current GL context; owns the program object.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links `source` after `preamble`. On failure says which shader stage failed
    // and gives the driver's log.
    bool build(const std::string& preamble, const shaders::Source& source, std::string* error);
    // Built at its first call, for what is made when first drawn; then whether it is built. A
    // driver's refusal is written to stderr once and not tried again.
    bool ready(const std::string& preamble, const shaders::Source& source);

    unsigned id() const { return program_; }
    // Location of a uniform, or -1 (setting -1 is a no-op in GL). Look up once, after build.
    int uniform(const char* name) const;

private:
    unsigned program_ = 0;
    bool refused_ = false;  // ready() failed
};

}  // namespace qv
