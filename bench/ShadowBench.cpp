#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "Ratios.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

// What the sun's shadow map costs while a car drives through a car park of still casters:
// drawn as the renderer does it (the still casters cached, the car drawn over a copy of them),
// against drawing every caster again whenever anything moved, in the same window and run.

namespace qv::bench {
namespace {

struct CarPark {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<DrawItem> items;
    std::size_t car_first = 0;  // the car's items are the last ones
    std::string error;

    CarPark() {
        window = Window::create(bench_window(), &error);
        if (window) renderer = Renderer::create({}, &error);
        if (!renderer) return;
        const MeshHandle ground = renderer->upload_mesh(make_plane({120, 120}));
        const MeshHandle box = renderer->upload_mesh(make_box({1, 1, 1}));
        const auto add = [&](MeshHandle mesh, glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
            DrawItem item;
            item.mesh = mesh;
            item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
            item.material.colour = colour;
            items.push_back(item);
        };
        add(ground, {0, 0, 0}, glm::vec3(1.0f), {0.6f, 0.6f, 0.62f, 1});
        // Pillars, parked cars and cones on a grid, as in the car park levels.
        for (int x = -5; x <= 5; ++x) {
            for (int z = -5; z <= 5; ++z) {
                const glm::vec3 at(x * 9.0f, 0.0f, z * 9.0f);
                add(box, at + glm::vec3(0, 1.5f, 0), {0.6f, 3.0f, 0.6f}, {0.5f, 0.5f, 0.5f, 1});
                add(box, at + glm::vec3(3, 0.7f, 2), {1.9f, 1.4f, 4.2f}, {0.2f, 0.3f, 0.8f, 1});
                add(box, at + glm::vec3(-3, 0.35f, -2), {0.4f, 0.7f, 0.4f}, {1, 0.4f, 0.1f, 1});
            }
        }
        car_first = items.size();
        add(box, {0, 0.8f, 0}, {1.8f, 1.0f, 4.0f}, {0.9f, 0.8f, 0.1f, 1});     // body
        add(box, {0, 1.5f, 0.3f}, {1.6f, 0.6f, 2.0f}, {0.1f, 0.1f, 0.1f, 1});  // cabin
        for (int w = 0; w < 4; ++w) {                                          // wheels
            add(box, {w % 2 ? 0.9f : -0.9f, 0.35f, w / 2 ? 1.3f : -1.3f}, {0.3f, 0.7f, 0.7f},
                {0.05f, 0.05f, 0.05f, 1});
        }
    }
    ~CarPark() {
        if (window) window->make_current();
        renderer.reset();
    }

    // Drives the car `metres` along x and draws the frame from behind it.
    void frame(float metres, bool car_moving) {
        for (std::size_t i = car_first; i < items.size(); ++i) {
            items[i].model[3].x += metres;
            items[i].moving = car_moving;
        }
        const glm::vec3 car = glm::vec3(items[car_first].model[3]);
        CameraView camera;
        camera.view = glm::lookAt(car + glm::vec3(-8, 4, 0), car, glm::vec3(0, 1, 0));
        Lighting light;
        light.shadow_focus = car;
        light.shadow_radius = 28.0f;
        const glm::ivec2 size = window->drawable_size();
        renderer->begin_frame(size.x, size.y);
        renderer->draw_scene(camera, light, items);
        renderer->end_frame();
        window->swap();
    }
};

// 0: every caster drawn again each frame the car moves; 1: as the renderer draws it.
void BM_ShadowWhileDriving(benchmark::State& state) {
    if (skip_without_display(state)) return;
    CarPark park;
    if (!park.renderer) {
        state.SkipWithError(("cannot open the window: " + park.error).c_str());
        return;
    }
    const bool cached = state.range(0) == 1;
    float direction = 1.0f;
    int n = 0;
    for (int i = 0; i < 10; ++i) park.frame(0.0f, cached);
    int still = 0, moving = 0;
    for (auto _ : state) {
        // 6 m/s at 60 frames a second, back and forth over 60 m.
        if (++n % 600 == 0) direction = -direction;
        park.frame(0.1f * direction, cached);
        still += park.renderer->stats().shadow_still_passes;
        moving += park.renderer->stats().shadow_moving_passes;
    }
    state.counters["still_passes"] = benchmark::Counter(still, benchmark::Counter::kAvgIterations);
    state.counters["moving_passes"] =
        benchmark::Counter(moving, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShadowWhileDriving)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

RegisterRatio shadow_ratio{{"driving frame, still casters cached vs all redrawn",
                            "BM_ShadowWhileDriving/cached:1/real_time",
                            "BM_ShadowWhileDriving/cached:0/real_time", "under 1x"}};

}  // namespace
}  // namespace qv::bench
