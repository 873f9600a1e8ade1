#pragma once

#include <memory>
#include <string>

namespace qv::bench {

// The floor of the windowed frame figures: a bare GL program that draws one full-screen quad
// a frame, lit by a sun, textured and fogged, in a 1280x720 window of its own. A software
// rasterizer is fill-bound, so this is what any lit scene at this size costs at the least.
class BareLitQuad {
public:
    static std::unique_ptr<BareLitQuad> create(std::string* error);
    ~BareLitQuad();
    void frame();  // draws and swaps

private:
    struct Impl;
    explicit BareLitQuad(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::bench
