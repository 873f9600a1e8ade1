/*
 * Draws a lit 3D view in steps. draw() has begin() refresh the sun's shadow maps, clear the
 * viewport and fill a Frame with the camera's shared values; queue_visible() then sorts out what
 * the camera can see, and draw_item() issues it: opaque first, soft blobs next, transparent last.
 * The Frame also remembers what is bound, so code that binds behind its back must correct those
 * fields. Shader variants are built on demand by use(), and a per-draw stamp tells it whether a
 * program already has this camera's uniforms. init() has to run first, because it stores the
 * shader preamble and makes the line buffer. draw_lines() stands apart, with its own viewport and
 * shader and no Frame.
 */
#include "platform/render/ScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/CameraMath.h"
#include "platform/render/GpuResources.h"
#include "platform/render/SceneBounds.h"
#include "platform/render/ScenePassFrame.h"
#include "platform/render/ShadowFit.h"

namespace qv {

using namespace scene_pass;

// The ids stay 0 until init() runs, so an object that was never initialised makes no GL call in
// this body.
ScenePass::~ScenePass() {
    if (line_vao_) glDeleteVertexArrays(1, &line_vao_);
    if (line_vbo_) glDeleteBuffers(1, &line_vbo_);
}

// Returns at once for a variant already built. The new program is stored only after it has
// compiled and its uniforms are found, so a failed build leaves the slot null and the reason in
// `error`. A successful build leaves the new program current.
bool ScenePass::build_variant(const SceneVariant& variant, std::string* error) {
    const int index = variant.index();
    if (programs_[index]) return true;
    auto p = std::make_unique<Program>();
    if (!p->gl.build(preamble_ + variant.defines(), shaders::kScene, error)) return false;
    const GlProgram& g = p->gl;
    // The initialisers are matched to the struct's fields by position and all are int, so the
    // compiler cannot catch a swap. A new uniform must go at the same place here and in Program.
    p->u = {g.uniform("u_model"),         g.uniform("u_normal_matrix"), g.uniform("u_view_proj"),
            g.uniform("u_shadow_matrix"), g.uniform("u_uv_transform"),  g.uniform("u_sun_dir"),
            g.uniform("u_normal_offset"), g.uniform("u_colour"),        g.uniform("u_specular"),
            g.uniform("u_sun_colour"),    g.uniform("u_ambient"),       g.uniform("u_point_count"),
            g.uniform("u_point_pos"),     g.uniform("u_point_colour"),  g.uniform("u_camera_pos"),
            g.uniform("u_fog_colour"),    g.uniform("u_fog_range"),     g.uniform("u_point_spot")};
    // glUniform1i writes to the current program, hence the glUseProgram first. Sampler units stay
    // with the program, so setting them once is enough: unit 0 for the item's texture, unit 1 for
    // the shadow map.
    glUseProgram(g.id());
    glUniform1i(g.uniform("u_texture"), 0);
    glUniform1i(g.uniform("u_shadow_map"), 1);
    programs_[index] = std::move(p);
    return true;
}

void ScenePass::set_shadow_map_size(int size) {
    if (size != shadow_maps_.size()) shadow_maps_.resize(size);
}

// Needs a current GL context. The preamble is kept because scene, line, blob and occluder shaders
// are all built from it later.
void ScenePass::init(const std::string& preamble, int shadow_map_size) {
    preamble_ = preamble;
    // Every shader is built when a scene first needs it: the first frames are a loading
    // screen, which should not wait for the world's.
    shadow_maps_.init(preamble, shadow_map_size);

    // Debug lines: one instance per segment, the two ends picked by gl_VertexID.
    glGenVertexArrays(1, &line_vao_);
    glGenBuffers(1, &line_vbo_);
    glBindVertexArray(line_vao_);
    // glVertexAttribPointer records the buffer bound at that moment into the bound vertex array,
    // so both binds must come before the attributes are set.
    glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
    const auto attrib = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Line3),
                              reinterpret_cast<const void*>(offset));
        // A divisor of 1 advances the attribute per instance instead of per vertex, so both
        // vertices of a segment see both ends and the colour.
        glVertexAttribDivisor(index, 1);
    };
    attrib(0, 3, offsetof(Line3, a));
    attrib(1, 3, offsetof(Line3, b));
    attrib(2, 4, offsetof(Line3, colour));
    glBindVertexArray(0);
}

// Applies the same three tests and the same cap as begin(), so the count equals the Frame's
// `lamps`: ten usable lamps give 8. Change the two together, or variants chosen from this count
// will differ from those drawn.
int ScenePass::lamps_on(const Lighting& lighting) const {
    int n = 0;
    for (const PointLight& p : lighting.point_lights)
        n += p.enabled && p.range > 0.0f && p.intensity > 0.0f ? 1 : 0;
    return std::min(n, kMaxPointLights);
}

// Makes the variant's program current, building it if needed, and returns null if it cannot be
// built. Per-camera uniforms are uploaded only the first time a program is used in a draw; later
// switches back to it cost just the glUseProgram.
ScenePass::Program* ScenePass::use(const SceneVariant& variant, const Frame& f) {
    Program* p = programs_[variant.index()].get();
    if (!p) {
        // A shader that does not build is not tried again for every item of every frame.
        if (broken_[variant.index()]) return nullptr;
        std::string error;
        if (!build_variant(variant, &error)) {
            broken_[variant.index()] = true;
            std::fprintf(stderr, "quorvale: 3D shader %d does not build: %s\n", variant.index(),
                         error.c_str());
            return nullptr;
        }
        p = programs_[variant.index()].get();
    }
    glUseProgram(p->gl.id());
    // begin() raises the stamp before anything is drawn, so a new program's 0 never matches and
    // its uniforms are uploaded.
    if (p->camera_stamp == draw_stamp_) return p;
    p->camera_stamp = draw_stamp_;
    const auto& u = p->u;
    glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, glm::value_ptr(f.view_proj));
    glUniform3fv(u.camera_pos, 1, glm::value_ptr(f.camera_pos));
    if (variant.unlit) {
        // nothing of the sun
    } else {
        glUniform3fv(u.sun_dir, 1, glm::value_ptr(f.to_sun));
        glUniform3fv(u.sun_colour, 1, glm::value_ptr(f.sun_colour));
        glUniform3fv(u.ambient, 1, glm::value_ptr(f.ambient));
    }
    if (variant.shadows) {
        glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, glm::value_ptr(f.shadow_matrix));
        glUniform1f(u.normal_offset, f.normal_offset);
    }
    if (variant.light_slots > 0) {
        // The count is capped at the variant's slots, while the arrays are uploaded at full slot
        // length: 3 lamps in 8 slots give a count of 3. Slots must not exceed kMaxPointLights, or
        // the upload would read past the Frame's arrays.
        glUniform1i(u.point_count, std::min(f.lamps, variant.light_slots));
        glUniform4fv(u.point_pos, variant.light_slots, glm::value_ptr(f.point_pos[0]));
        glUniform3fv(u.point_colour, variant.light_slots, glm::value_ptr(f.point_colour[0]));
        glUniform4fv(u.point_spot, variant.light_slots, glm::value_ptr(f.point_spot[0]));
    }
    if (variant.fog) {
        glUniform3fv(u.fog_colour, 1, glm::value_ptr(f.fog_colour));
        glUniform2fv(u.fog_range, 1, glm::value_ptr(f.fog_range));
    }
    return p;
}

bool ScenePass::begin_viewport(const CameraView& camera, glm::ivec2 target, glm::mat4& view_proj) {
    const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
    if (vp.z <= 0 || vp.w <= 0) return false;
    // For a target 720 high, a viewport over the top half has y 0 and height 360, which gives 720
    // - 0 - 360 = 360, the upper half in GL's terms.
    const int gl_y = target.y - vp.y - vp.w;  // GL counts rows from the bottom
    glViewport(vp.x, gl_y, vp.z, vp.w);
    // Clearing the whole target is the driver's fast path; a scissored clear draws.
    if (vp.x == 0 && gl_y == 0 && vp.z == target.x && vp.w == target.y) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, gl_y, vp.z, vp.w);
    }
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (camera.clear_colour) {
        const glm::vec4 c = *camera.clear_colour;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // glClear obeys the depth mask, so with writes left off the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(clear);
    // The scissor was only there to limit the clear; left on, it would also clip later drawing.
    glDisable(GL_SCISSOR_TEST);
    view_proj = camera_projection(camera, glm::vec2(vp.z, vp.w)) * camera.view;
    return true;
}

// The shadow maps are updated before the viewport is set, so the scene's viewport and clear come
// after whatever that pass changes. The maps are therefore refreshed even when the viewport turns
// out empty and this returns false.
bool ScenePass::begin(const CameraView& camera, const Lighting& lighting,
                      std::span<const DrawItem> items, const GpuResources& resources,
                      glm::ivec2 target, unsigned target_fbo, RenderStats& stats, Frame& f) {
    const DirectionalLight& sun = lighting.sun;
    f.sun_colour = sun.colour * std::max(sun.intensity, 0.0f);
    // Narrower than `sun_shadows`: the map is used only if the lighting asks for it and some item
    // casts. The blobs depend on `sun_shadows` alone, so they still appear without a map.
    f.shadows = sun_shadows(lighting) && lighting.shadow_map && any_caster(items);
    f.sun_shadows = sun_shadows(lighting);
    // Normalising a zero vector would give NaN, so a direction shorter than about 1e-6 counts as a
    // sun straight overhead.
    f.to_sun = glm::dot(sun.direction, sun.direction) > 1e-12f ? -glm::normalize(sun.direction)
                                                               : glm::vec3(0, 1, 0);
    if (f.shadows) {
        const ShadowFit fit = fit_shadow(sun.direction, lighting.shadow_focus,
                                         lighting.shadow_radius, shadow_maps_.size());
        f.shadow_matrix = fit.shadow_matrix;
        // The offset follows the map's resolution: texels of 0.04 m give 0.06 m, and a coarser map
        // gives more.
        f.normal_offset = fit.texel_metres * 1.5f;
        // A second camera over the same world, or a frame where nothing moved, draws nothing.
        const unsigned sampled =
            shadow_maps_.update(fit.light_view_proj, items, resources, target_fbo, stats);
        f.shadow_still = shadow_maps_.still_texture();
        // Zero means that no separate map holds moving casters; queue_visible() then marks nothing
        // as near them.
        f.shadow_moving = sampled != f.shadow_still ? sampled : 0;
        f.shadows = sampled != 0;  // no maps on this driver
    }

    if (!begin_viewport(camera, target, f.view_proj)) return false;
    ++draw_stamp_;
    f.camera_pos = glm::vec3(glm::inverse(camera.view)[3]);
    f.ambient = lighting.ambient;
    f.fog = fog_on(lighting.fog);
    f.fog_colour = lighting.fog.colour;
    // The second part is the reciprocal of the fog's depth: a start of 100 and an end of 300 give
    // (100, 0.005). With fog off it is 0, which avoids dividing by zero.
    f.fog_range = {lighting.fog.start,
                   f.fog ? 1.0f / (lighting.fog.end - lighting.fog.start) : 0.0f};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // The enabled lamps nearest the camera, nearest first; spots (the beams that go with the
    // player's car) before the lamps that light all round, which a camera high over the car
    // may have nearer.
    std::array<std::pair<float, const PointLight*>, kMaxPointLights> chosen{};
    int count = 0;
    for (const PointLight& p : lighting.point_lights) {
        if (!p.enabled || p.range <= 0.0f || p.intensity <= 0.0f) continue;
        const glm::vec3 d = p.position - f.camera_pos;
        const float dist2 = glm::dot(d, d) + (is_spot(p) ? 0.0f : 1e12f);
        // Once the list is full, a lamp that does not beat the last entry is dropped, and a tie
        // keeps the earlier lamp.
        if (count == kMaxPointLights && dist2 >= chosen[count - 1].first) continue;
        // Insertion into a sorted list. It starts at the first free slot, or at the last one when
        // full, whose entry is then lost. With keys 4, 25 and 100 held, a new 9 moves 100 and 25
        // up one and lands at index 1.
        int i = std::min(count, kMaxPointLights - 1);
        while (i > 0 && chosen[i - 1].first > dist2) {
            chosen[i] = chosen[i - 1];
            --i;
        }
        chosen[i] = {dist2, &p};
        count = std::min(count + 1, kMaxPointLights);
    }
    for (int i = 0; i < count; ++i) {
        const PointLight& p = *chosen[i].second;
        // The filter above lets through only ranges over 0, so the reciprocal is finite: a range
        // of 20 is stored as 0.05.
        f.point_pos[i] = glm::vec4(p.position, 1.0f / p.range);
        f.point_colour[i] = p.colour * p.intensity;
        // For a beam with half-angles of 20 inside and 30 outside, the cosines 0.940 and 0.866 lie
        // 0.074 apart. Dividing by that gap makes the term rise from 0 at the outer edge to 1 at
        // the inner.
        f.point_spot[i] = spot_terms(p);
    }
    f.lamps = count;

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadow_still);
    // Unit 0 must be left active, because draw_item() binds item textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    f.bound_shadow = f.shadow_still;
    return true;
}

// Draws one item or one batch, binding only what differs from the Frame's record. If the texture
// is missing or the shader does not build, the item is counted as skipped and nothing is drawn.
void ScenePass::draw_item(const DrawItem& item, const GpuMesh& mesh, const GpuResources& resources,
                          Frame& f, RenderStats& stats, bool near_moving, int items_in_it,
                          bool fogged) {
    const Material& mat = item.material;
    unsigned tex = resources.white_texture();
    if (mat.texture) {
        const GpuTexture* t = resources.texture(mat.texture);
        if (!t) {
            ++stats.items_skipped;
            return;
        }
        tex = t->id;
    }
    const SceneVariant variant = variant_for(mat, mesh, f.shadows, f.lamps, f.fog && fogged);
    Program* p = programs_[variant.index()].get();
    // The null test is needed as well as the comparison: `bound` starts null too, so an unbuilt
    // program would otherwise pass for the one already bound.
    if (!p || p != f.bound) {
        p = use(variant, f);
        if (!p) {
            ++stats.items_skipped;
            return;
        }
        f.bound = p;
    }
    if (tex != f.bound_texture) {
        glBindTexture(GL_TEXTURE_2D, tex);
        f.bound_texture = tex;
    }
    // Only items near a moving caster sample the map that includes them. The rest keep to the
    // still one, which also saves texture switches.
    const unsigned shadow = near_moving && f.shadow_moving ? f.shadow_moving : f.shadow_still;
    if (variant.shadows && shadow != f.bound_shadow) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow);
        glActiveTexture(GL_TEXTURE0);
        f.bound_shadow = shadow;
    }
    if (mesh.vao != f.bound_vao) {
        glBindVertexArray(mesh.vao);
        f.bound_vao = mesh.vao;
    }
    const auto& u = p->u;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a
    // model stretched by 2 in x scales the normal's x by 0.5.
    const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4fv(u.colour, 1, glm::value_ptr(mat.colour));
    glUniform4f(u.uv_transform, mat.texture_scale.x, mat.texture_scale.y, mat.texture_offset.x,
                mat.texture_offset.y);
    glUniform1f(u.specular, std::clamp(mat.specular, 0.0f, 1.0f));
    glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
    p->drawn = true;
    ++stats.draw_calls;
    // A batch of 40 members adds one draw call but 40 items, so the item counts do not depend on
    // batching.
    stats.items_drawn += items_in_it;
    stats.triangles += mesh.index_count / 3;
}

// Must follow begin(), since culling, the fog test and the shadow choice read the Frame. The
// batches are brought up to date here, and the queued indices stay valid only until their next
// update.
void ScenePass::queue_visible(const CameraView& camera, std::span<const DrawItem> items,
                              const GpuResources& resources, const Frame& f,
                              RenderStats& stats) {
    const Frustum frustum(f.view_proj);
    opaque_.clear();
    transparent_.clear();
    // glm stores columns first, so this gathers the view matrix's third row. One dot product with
    // a centre then gives its view-space z without a full matrix multiply.
    const glm::vec4 view_row_z(camera.view[0][2], camera.view[1][2], camera.view[2][2],
                               camera.view[3][2]);
    // Queues an opaque or transparent draw unless the camera cannot see its sphere.
    const auto queue = [&](std::uint32_t index, bool transparent, glm::vec3 centre, float radius,
                           int items_in_it) {
        if (frustum.outside(centre, radius)) {
            stats.items_culled += items_in_it;
            return;
        }
        // The sky samples no shadow, and its stand-in radius has no footprint in a map.
        const bool near_moving = f.shadow_moving != 0 && radius < kSkyRadius &&
                                 shadow_maps_.under_moving(centre, radius);
        // Wholly nearer than where the fog starts: the fog's work on its pixels would add
        // nothing.
        const bool fogged = glm::length(centre - f.camera_pos) + radius > f.fog_range.x;
        // View-space z of the bounding sphere's centre: more negative is further away.
        const float z = glm::dot(view_row_z, glm::vec4(centre, 1.0f));
        if (transparent) {
            transparent_.push_back({z, index, near_moving, fogged});
            return;
        }
        // Far edge of the sphere: near things first and big ones (the ground, a deck) after
        // what stands on them, so the depth test spares shading the pixels they hide.
        opaque_.push_back({radius - z, index, near_moving, fogged});
    };
    batches_.update(items, resources);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A batched item is drawn as part of its batch; queuing it here too would draw it twice.
        if (batches_.batched(i)) continue;
        const DrawItem& item = items[i];
        const GpuMesh* mesh = resources.mesh(item.mesh);
        if (!mesh) {
            ++stats.items_skipped;
            continue;
        }
        glm::vec3 centre;
        float radius;
        world_sphere(*mesh, item.model, centre, radius);
        // The sky goes behind all: a far edge beyond every other item's.
        if (item.sky) radius = kSkyRadius;
        queue(static_cast<std::uint32_t>(i), item.material.transparent, centre, radius, 1);
    }
    const std::span<const StaticBatches::Batch* const> batches = batches_.batches();
    for (std::size_t b = 0; b < batches.size(); ++b) {
        // Batches are queued as opaque only, which is why draw() can use the transparent indices
        // directly on `items`.
        queue(static_cast<std::uint32_t>(items.size() + b), false, batches[b]->mesh.centre,
              batches[b]->mesh.radius, batches[b]->members);
    }
}

void ScenePass::draw(const CameraView& camera, const Lighting& lighting,
                     std::span<const DrawItem> items, const GpuResources& resources,
                     glm::ivec2 target, unsigned target_fbo, RenderStats& stats) {
    // A fresh Frame for each draw, so no record of program, vertex array or texture is carried
    // over from an earlier one, after which other code may have changed the bindings.
    Frame f;
    if (!begin(camera, lighting, items, resources, target, target_fbo, stats, f)) return;
    const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
    // The occluders are fractions of the window, so they line up only with a camera that fills the
    // target. They go after begin()'s clear, which would wipe them, and before the items they are
    // to hide.
    if (!occluders_.empty() && vp == glm::ivec4(0, 0, target.x, target.y)) {
        if (occluders_.draw(preamble_)) stats.occluders += occluders_.count();
    }
    queue_visible(camera, items, resources, f, stats);
    // What samples the map the moving casters were just drawn into comes last: the driver
    // finishes that pass before such a draw, and by then it has had the others' time to do it.
    // The sky, which samples no map, goes after all: only the pixels nothing covers shade it.
    const auto rank = [](const Queued& q) {
        // Taking an ordinary view depth from 1e30 leaves the float unchanged, so the sky's key
        // still equals kSkyRadius and passes this test.
        return q.key >= kSkyRadius ? 2 : q.near_moving ? 1 : 0;
    };
    // Within a rank the smallest far edge goes first. A crate of radius 1 at z -10 has key 11 and
    // ground of radius 100 at z -5 has key 105, so the crate is drawn before the ground beneath
    // it.
    std::sort(opaque_.begin(), opaque_.end(), [&](const Queued& a, const Queued& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.key < b.key;
    });
    for (const Queued& q : opaque_) {
        if (q.index < items.size()) {
            // The mesh pointer needs no test, because queue_visible() queued only items whose mesh
            // was found.
            draw_item(items[q.index], *resources.mesh(items[q.index].mesh), resources, f, stats,
                      q.near_moving, 1, q.fogged);
            continue;
        }
        // Undoes the offset from queue_visible(): with 100 items, index 103 is batch 3.
        const StaticBatches::Batch& batch = *batches_.batches()[q.index - items.size()];
        draw_item(batch.item, batch.mesh, resources, f, stats, q.near_moving, batch.members,
                  q.fogged);
    }

    if (f.sun_shadows) draw_blobs(items, f, stats);

    if (!transparent_.empty()) {
        // Visible depths are negative, so ascending order puts the furthest first: -50 before -10.
        // Blending needs this, since each surface mixes with what is already behind it.
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const Queued& a, const Queued& b) { return a.key < b.key; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque things hide transparent ones, but not written, so one
        // transparent surface cannot cut out another drawn after it.
        glDepthMask(GL_FALSE);
        for (const Queued& q : transparent_) {
            const DrawItem& item = items[q.index];
            draw_item(item, *resources.mesh(item.mesh), resources, f, stats, q.near_moving, 1,
                      q.fogged);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Element buffer bindings belong to the bound vertex array, so leaving an item's bound would
    // let a later index buffer bind alter that mesh.
    glBindVertexArray(0);
}

// Runs between the opaque and transparent items, handing the Frame's light values to the blob pass
// and then mending the Frame's record of bindings.
void ScenePass::draw_blobs(std::span<const DrawItem> items, Frame& f, RenderStats& stats) {
    BlobLight light;
    light.view_proj = f.view_proj;
    light.to_sun = f.to_sun;
    light.sun_colour = f.sun_colour;
    light.ambient = f.ambient;
    light.camera_pos = f.camera_pos;
    light.fog_range = f.fog ? f.fog_range : glm::vec2(0.0f);
    if (f.shadows) {
        light.shadow_map = f.shadow_still;
        light.shadow_matrix = f.shadow_matrix;
        light.normal_offset = f.normal_offset;
        // The last opaque items may have left the map with moving casters on unit 1, while the
        // blobs are given the still one.
        if (f.bound_shadow != f.shadow_still) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, f.shadow_still);
            glActiveTexture(GL_TEXTURE0);
            f.bound_shadow = f.shadow_still;
        }
    }
    const int before = stats.shadow_blobs;
    blobs_.draw(preamble_, items, light, stats);
    // If no blob was drawn the record is kept. Otherwise clearing it makes the next item bind its
    // program and vertex array again; the stamp still matches for programs already used in this
    // draw, so their camera uniforms are not sent twice.
    if (stats.shadow_blobs == before) return;
    // It used a program and vertex array of its own.
    f.bound = nullptr;
    f.bound_vao = 0;
}

// Clears nothing, so the lines go over what the target already holds; with `depth_test` they are
// tested against the depths already there.
void ScenePass::draw_lines(const CameraView& camera, std::span<const Line3> lines, bool depth_test,
                           glm::ivec2 target, RenderStats& stats) {
    if (lines.empty() || !lines_.ready(preamble_, shaders::kLines)) return;
    const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
    if (vp.z <= 0 || vp.w <= 0) return;
    glViewport(vp.x, target.y - vp.y - vp.w, vp.z, vp.w);
    const glm::mat4 view_proj = camera_projection(camera, glm::vec2(vp.z, vp.w)) * camera.view;

    glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
    const std::size_t bytes = lines.size() * sizeof(Line3);
    // Growth at least doubles the capacity, so a slowly rising count seldom changes it: from 100
    // segments, 120 lines give 200 and 500 lines give 500.
    if (lines.size() > line_capacity_) line_capacity_ = std::max(lines.size(), line_capacity_ * 2);
    // Fresh storage each time (orphaning) so the driver need not wait for last frame's lines.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(line_capacity_ * sizeof(Line3)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lines.data());

    if (depth_test) {
        glEnable(GL_DEPTH_TEST);
        // LEQUAL lets a line at exactly the depth of a surface show, where the scene's LESS would
        // reject it.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(lines_.id());
    glUniformMatrix4fv(lines_.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindVertexArray(line_vao_);
    // Two vertices per instance and one instance per segment, so 30 lines take a single call.
    glDrawArraysInstanced(GL_LINES, 0, 2, static_cast<GLsizei>(lines.size()));
    ++stats.draw_calls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Puts back the comparison, depth writes and blending that the scene's opaque drawing uses.
    glDepthFunc(GL_LESS);
}

}  // namespace qv
