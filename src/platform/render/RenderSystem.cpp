#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/AssetFolder.h"
#include "platform/app/Engine.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/CameraMath.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/CanvasMapping.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/EdgeChoice.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScaleGovernor.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiSystem.h"

namespace qv {

namespace {
std::vector<TextureRef>& ui_textures() {
    static std::vector<TextureRef> all;
    return all;
}
}  // namespace

int register_ui_texture(TextureRef texture) {
    ui_textures().push_back(std::move(texture));
    return static_cast<int>(ui_textures().size()) - 1;
}

TextureAsset* ui_texture(int id) {
    return id >= 0 && id < static_cast<int>(ui_textures().size()) ? ui_textures()[id].get()
                                                                  : nullptr;
}

namespace {

// Whether a mesh moved within the last kSettleFrames drawn frames. One drawn for the first time
// counts as standing still: most never move. A moving one rejoins the still shadow casters once
// it has stood for that long (which redraws their map once).
constexpr int kSettleFrames = 30;
// A change of no entry of the model matrix by more than this (metres of place, or about 0.06
// degrees of turn) since the pose it was drawn at is not a move: it is drawn at that pose still,
// which no one can see. So a thing easing ever more slowly towards its aim (an arrow turning to a
// checkpoint) stops counting as a moving shadow caster, while a slow creep adds up to a move.
constexpr float kMoveTolerance = 1e-3f;

bool moved_lately(MeshRenderer& mr, glm::mat4& model) {
    const auto moved = [&] {
        for (int c = 0; c < 4; ++c) {
            const glm::vec4 d = glm::abs(model[c] - mr.drawn_model[c]);
            if (glm::max(glm::max(d.x, d.y), glm::max(d.z, d.w)) > kMoveTolerance) return true;
        }
        return false;
    };
    if (mr.still_frames < 0) {
        mr.still_frames = kSettleFrames;
        mr.drawn_model = model;
    } else if (moved()) {
        mr.still_frames = 0;
        mr.drawn_model = model;
    } else {
        model = mr.drawn_model;
        if (mr.still_frames < kSettleFrames) ++mr.still_frames;
    }
    return mr.still_frames < kSettleFrames;
}

// Milliseconds a hidden frame may spend on the world's shaders: the loading screen stays smooth.
constexpr double kWarmUpBudgetMs = 8.0;

// Gathers what a frame's widgets will draw, without drawing anything: the text per font, whose
// glyphs never drawn before are then baked together (see Renderer::prepare_text), and the
// opaque fills, which hide the world under them (see Renderer::set_occluders).
class FrameGatherer : public UiPainter {
public:
    void fill(const UiBox& b, const glm::vec4& colour, float radius) override {
        if (colour.a < 1.0f) return;
        // Clear of the rounded corners.
        const float r = std::max(radius, 0.0f);
        if (b.w > 2.0f * r && b.h > 2.0f * r)
            opaque.push_back(Rect{b.x + r, b.y + r, b.w - 2.0f * r, b.h - 2.0f * r});
    }
    void image(const UiBox&, int, const glm::vec4&, ImageFill, float) override {}
    void polygon(std::span<const glm::vec2>, const glm::vec4&) override {}
    // Only opaque fills are gathered, and a text's backing is never opaque (see Text).
    float text_width(std::string_view, float, bool) override { return 0.0f; }
    void text(const UiBox&, std::string_view text, float, const glm::vec4&, TextAlignment,
              bool bold) override {
        (bold ? bold_text : regular_text).append(text);
    }
    void clear() {
        regular_text.clear();
        bold_text.clear();
        opaque.clear();
    }
    std::string regular_text, bold_text;
    std::vector<Rect> opaque;
};

glm::mat4 view_of(const Transform& t) {
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

}  // namespace

struct RenderSystem::Impl {
    explicit Impl(Renderer& r) : painter(r) {}
    // Each render system has its own id: assets uploaded by another renderer get uploaded again.
    std::uint64_t owner = next_owner++;
    static inline std::uint64_t next_owner = 1;
    CanvasPainter painter;
    FrameGatherer gatherer;
    std::vector<DrawItem> items;
    std::vector<std::size_t> skies;  // indices in items of the sky meshes
    std::vector<Camera*> cameras;
    bool have_sun = false;  // this frame's gathering met its sun
    std::vector<UiElement*> widgets;
    std::vector<Line3> lines;
    std::string screenshot_path;
    std::function<void(const std::string&)> screenshot_done;
    ScreenshotWriter screenshots;

    RenderScaleGovernor governor;
    EdgeChoice edges;
    GraphicsQuality applied = GraphicsQuality::High;
    bool quality_set = false;
    std::chrono::steady_clock::time_point frame_start;
    bool frame_started = false;  // input() ran for the frame being drawn
    double work_ms = 0.0;
    long frames_drawn = 0;
};

namespace {

// Scale of the chosen quality; Auto's comes from its governor.
void apply_quality(Renderer& r, RenderScaleGovernor& governor, GraphicsQuality q,
                   GraphicsQuality& applied, bool& set) {
    if (!set || q != applied) {
        if (q == GraphicsQuality::Auto) governor.reset();
        applied = q;
        set = true;
    }
    r.set_scene_scale(q == GraphicsQuality::High  ? 1.0f
                      : q == GraphicsQuality::Low ? RenderSystem::kLowScale
                                                  : governor.scale());
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, Window& window, Renderer& renderer, UiSystem& ui)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      ui_(ui),
      impl_(std::make_unique<Impl>(renderer)) {
    std::string error;
    renderer_.load_font((asset_folder() / "fonts/DejaVuSans.ttf").string(), &error);
    impl_->painter.upload = [this](TextureAsset& t) { upload(t); };
    impl_->painter.bold_ =
        renderer_.load_font((asset_folder() / "fonts/DejaVuSans-Bold.ttf").string(), &error);
    if (!error.empty()) engine_.log().write("font: " + error);
    engine_.add_system(*this);
}

RenderSystem::~RenderSystem() {
    engine_.remove_system(*this);
}

void RenderSystem::input() {
    impl_->frame_start = std::chrono::steady_clock::now();
    impl_->frame_started = true;
}

float RenderSystem::scene_scale() const {
    return renderer_.scene_scale();
}

double RenderSystem::frame_work_ms() const {
    return impl_->work_ms;
}

UiPainter& RenderSystem::painter() {
    return impl_->painter;
}

void RenderSystem::upload(TextureAsset& texture) {
    if (texture.gpu_owner == impl_->owner) return;
    texture.gpu = renderer_.upload_texture(texture.image, texture.mips, texture.repeat);
    texture.gpu_owner = impl_->owner;
}

void RenderSystem::request_screenshot(std::string path,
                                      std::function<void(const std::string&)> done) {
    impl_->screenshot_path = std::move(path);
    impl_->screenshot_done = std::move(done);
}

bool RenderSystem::finish_screenshots(std::chrono::steady_clock::time_point deadline) {
    return impl_->screenshots.wait_until(deadline);
}

// The world of one scene as this frame draws it: its meshes (when the world is drawn at all), its
// cameras, the first sun and every lamp, and the first environment.
void RenderSystem::gather(const Scene& scene, bool with_meshes, Lighting& lighting,
                          const Environment*& env) {
    Impl& m = *impl_;
    for (Component* c : scene.drawn()) {
        const Component::Role role = c->role();
        if (role == Component::Role::widget || !c->active_and_enabled()) continue;
        if (role == Component::Role::mesh) {
            auto& mr = static_cast<MeshRenderer&>(*c);
            if (!with_meshes || !mr.mesh || mr.materials.empty()) continue;
            if (mr.mesh->gpu_owner != m.owner) {
                mr.mesh->gpu = renderer_.upload_mesh(mr.mesh->data);
                mr.mesh->gpu_owner = m.owner;
            }
            const SceneMaterial& sm = mr.materials.front();
            if (sm.texture) upload(*sm.texture);
            DrawItem item;
            item.mesh = mr.mesh->gpu;
            item.model = mr.object().transform().world_matrix();
            item.moving = moved_lately(mr, item.model);
            item.material.colour = sm.colour;
            item.material.texture = sm.texture ? sm.texture->gpu : TextureHandle{};
            item.material.texture_offset = sm.texture_offset;
            item.material.texture_scale = sm.texture_scale;
            item.material.specular = sm.specular;
            item.material.unlit = sm.unlit;
            item.material.transparent = sm.transparent;
            item.material.fog = sm.fog && !mr.sky;
            const bool blob = mr.shadow_blob != glm::vec3(0.0f);
            item.casts_shadow = mr.casts_shadow && !mr.sky && !blob;
            if (mr.casts_shadow && blob) item.blob = mr.shadow_blob;
            item.mergeable = mr.merge;
            item.sky = mr.sky;
            if (mr.sky) {
                item.moving = true;  // it goes with the camera: never merged with still items
                m.skies.push_back(m.items.size());
            }
            m.items.push_back(item);
        } else if (role == Component::Role::camera) {
            m.cameras.push_back(static_cast<Camera*>(c));
        } else if (role == Component::Role::light) {
            const auto& light = static_cast<const Light&>(*c);
            const Transform& t = light.object().transform();
            if (light.kind == Light::Kind::Directional) {
                if (m.have_sun) continue;
                m.have_sun = true;
                lighting.sun.direction = t.forward();
                lighting.sun.colour = light.colour;
                lighting.sun.intensity = light.intensity;
                lighting.sun.shadows = light.shadows;
            } else {
                PointLight p{t.position(), light.colour, light.range, light.intensity, true};
                if (light.kind == Light::Kind::Spot) {
                    p.direction = t.forward();
                    p.inner_degrees = light.inner_degrees;
                    p.outer_degrees = light.outer_degrees;
                }
                lighting.point_lights.push_back(p);
            }
        } else if (role == Component::Role::environment && !env) {
            env = static_cast<const Environment*>(c);
        }
    }
}

// Each camera's view of the world, in depth order; behind a cover only the shaders are made
// ready, in the first camera's view.
void RenderSystem::draw_cameras(Lighting& lighting, bool covered, bool gather_world) {
    Impl& m = *impl_;
    GameObject* focus = shadow_focus ? shadow_focus() : nullptr;
    float& shaders_ready = engine_.app().shaders_ready;
    for (Camera* cam : m.cameras) {
        const Transform& t = cam->object().transform();
        CameraView view;
        view.view = view_of(t);
        view.fov_y_degrees = cam->field_of_view;
        view.near_plane = cam->near_clip;
        view.far_plane = cam->far_clip;
        view.viewport =
            ViewportRect{cam->viewport.x, cam->viewport.y, cam->viewport.z, cam->viewport.w};
        view.clear_colour = cam->clear_colour;
        // The sun's map spent on what this camera sees, up to the shadows' distance.
        const glm::ivec4 vp = viewport_pixels(view.viewport, window_.drawable_size());
        const float aspect = vp.w > 0 ? float(vp.z) / float(vp.w) : 1.0f;
        const float ground_y = focus ? focus->transform().position().y : 0.0f;
        const ShadowSphere seen =
            view_shadow_sphere(view, aspect, shadow_distance(view, aspect, ground_y, lighting.fog));
        lighting.shadow_focus = seen.centre;
        lighting.shadow_radius = seen.radius;
        if (covered) {
            if (gather_world) {
                shaders_ready =
                    renderer_.warm_up(view, lighting, m.items, kWarmUpBudgetMs).fraction();
            }
            break;
        }
        // Just inside the far distance: everything nearer stands in front of it.
        const glm::mat4 sky = glm::scale(glm::translate(glm::mat4(1.0f), t.position()),
                                         glm::vec3(cam->far_clip * 0.9f));
        for (std::size_t i : m.skies) m.items[i].model = sky;
        renderer_.draw_scene(view, lighting, m.items);
        if (debug_view && debug_lines) {
            m.lines.clear();
            debug_lines(m.lines);
            renderer_.draw_lines(view, m.lines, false);
        }
    }
}

// The widgets, the overlays, the debug line and the portrait notice, over the world.
void RenderSystem::paint_screen() {
    Impl& m = *impl_;
    renderer_.prepare_text(m.gatherer.regular_text);
    renderer_.prepare_text(m.gatherer.bold_text, m.painter.bold_);
    UiSystem::paint(m.painter, m.widgets);
    if (overlay) overlay(m.painter);
    if (debug_view) {
        char line[96];
        std::snprintf(line, sizeof line, "frame %.1f ms  work %.1f ms  scale %.2f  %s",
                      engine_.clock().real_delta_time() * 1000.0, m.work_ms,
                      renderer_.scene_scale(), quality_name(m.applied));
        renderer_.draw_rounded_rect(Rect{400, 4, 480, 30}, 6, glm::vec4(0, 0, 0, 0.6f));
        renderer_.draw_text(line, {640, 9}, 18, glm::vec4(1, 1, 0.6f, 1), TextAlign::centre);
    }
    UiSystem::paint_portrait_notice(m.painter);
}

// The frame shown, a screenshot taken from it, and what its work cost told to the governor.
void RenderSystem::end_frame_work(bool covered) {
    Impl& m = *impl_;
    renderer_.end_frame();
    if (!m.screenshot_path.empty()) {
        m.screenshots.write(std::exchange(m.screenshot_path, {}), renderer_.read_pixels(),
                            std::exchange(m.screenshot_done, {}));
    }
    m.screenshots.poll();
    window_.swap();
    ++m.frames_drawn;
    if (m.frame_started) {
        m.frame_started = false;
        const auto now = std::chrono::steady_clock::now();
        const double work = std::chrono::duration<double, std::milli>(now - m.frame_start).count();
        // Only frames that drew the world say what the world costs.
        if (!covered && !m.cameras.empty()) {
            m.work_ms = work;
            if (m.applied == GraphicsQuality::Auto)
                m.governor.frame(work, engine_.clock().real_delta_time());
        }
    }
}

void RenderSystem::draw() {
    Impl& m = *impl_;
    const glm::ivec2 size = window_.drawable_size();
    renderer_.begin_frame(size.x, size.y);
    // A window resized since the last input (a console screenshot) lays out for its new shape.
    ScreenLayout::set_current(
        CanvasMapping::fit(glm::vec2(window_.size())).screen_layout(ScreenLayout::system_insets));

    Lighting lighting;
    lighting.sun.intensity = 0.0f;
    m.have_sun = false;
    m.items.clear();
    m.skies.clear();
    m.cameras.clear();
    // Behind an opaque full-screen panel (a loading screen) the world is not drawn: the first
    // frames come sooner. From the third frame on, the world's meshes and textures go up and
    // the shaders it will need are made ready there instead, a few a frame so the loading bar
    // keeps moving, and its first visible frame does not stall.
    m.widgets = ui_.visible_elements();
    const bool covered = UiSystem::covers_screen(m.widgets);
    const bool gather_world = !covered || m.frames_drawn >= 2;
    const Environment* env = nullptr;
    SceneManager& scenes = engine_.scenes();
    for (const Scene* s : {&scenes.persistent(), &scenes.active()})
        gather(*s, gather_world, lighting, env);
    if (env) {
        lighting.ambient = env->ambient;
        lighting.fog = Fog{env->fog_colour, env->fog_start, env->fog_end};
    }
    std::stable_sort(m.cameras.begin(), m.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    apply_quality(renderer_, m.governor, engine_.app().graphics_quality, m.applied, m.quality_set);
    if (fixed_scale > 0.0f) renderer_.set_scene_scale(fixed_scale);
    // Every quality keeps the sun's map of the still casters, drawn again only when the light's
    // box moves: without it the sun would light the floors under a deck's concrete. Auto drops
    // it, keeping the cars' soft shadows only, when even its smallest picture is too slow: the
    // map's lookup on every pixel is what is left to drop.
    lighting.shadow_map = m.applied != GraphicsQuality::Auto || m.governor.rich();
    renderer_.set_smooth_edges(
        m.edges.smooth(m.applied, m.governor.scale() >= RenderScaleGovernor::kMax) &&
        !hard_edges);
    m.gatherer.clear();
    UiSystem::paint(m.gatherer, m.widgets);
    if (overlay) overlay(m.gatherer);
    UiSystem::paint_portrait_notice(m.gatherer);
    renderer_.set_occluders(m.gatherer.opaque);
    engine_.app().shaders_ready = covered && !gather_world ? 0.0f : 1.0f;
    draw_cameras(lighting, covered, gather_world);
    paint_screen();
    end_frame_work(covered);
}

}  // namespace qv
