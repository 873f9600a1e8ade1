#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/System.h"
#include "platform/render/RenderTypes.h"

namespace qv {

class Engine;
class Window;
class Renderer;
class UiSystem;
class UiPainter;
class GameObject;

// Draws every frame: the active cameras in depth order over the scene's mesh renderers and
// lights, the debug wireframes when asked, the screen widgets, then whatever lies over them
// (ads, service screens), and swaps the window.
class RenderSystem : public System {
public:
    RenderSystem(Engine& engine, Window& window, Renderer& renderer, UiSystem& ui);
    ~RenderSystem() override;
    SystemOrder order() const override { return SystemOrder::render; }

    void input() override;  // marks the frame's start, to know what its work cost
    void draw() override;

    // Writes the next drawn frame as a PNG, encoded off the frame; `done` gets an empty text or
    // the error, on the game thread, in a later draw or in finish_screenshots.
    void request_screenshot(std::string path, std::function<void(const std::string&)> done);
    // Waits for the screenshots still being written, up to `deadline`; true when all are.
    bool finish_screenshots(std::chrono::steady_clock::time_point deadline);

    // F3: trigger volumes and colliders as wireframes, and the frame time and render scale.
    bool debug_view = false;
    std::function<void(std::vector<Line3>&)> debug_lines;
    // Drawn over the screen widgets, in reference points (full-screen ads and the like).
    std::function<void(UiPainter&)> overlay;
    // What the cameras follow: a camera more than kLowEye metres above its ground sees its
    // shadows from further off (shadow_distance). Unset: the ground at y = 0.
    std::function<GameObject*()> shadow_focus;
    // Above 0: the 3D pass's scale whatever the quality chose (the bench's table of scale
    // against frame cost).
    float fixed_scale = 0.0f;
    // The edges left hard whatever the quality chose (the bench's cost of the edge filter).
    bool hard_edges = false;

    UiPainter& painter();
    // Uploads a texture for this renderer if it has not been yet.
    void upload(struct TextureAsset& texture);
    Renderer& renderer() { return renderer_; }
    // The 3D pass's resolution scale now (1 = full), as the graphics quality sets it.
    float scene_scale() const;
    // Milliseconds of work of the last frame that drew the world, start to swap.
    double frame_work_ms() const;

    // The Low quality's scale; Low keeps the still casters' shadow map and hard edges.
    static constexpr float kLowScale = 0.5f;

private:
    struct Impl;
    void gather(const class Scene& scene, bool with_meshes, struct Lighting& lighting,
                const class Environment*& env);
    void draw_cameras(struct Lighting& lighting, bool covered, bool gather_world);
    void paint_screen();
    void end_frame_work(bool covered);
    Engine& engine_;
    Window& window_;
    Renderer& renderer_;
    UiSystem& ui_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
