#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Textures.h"
#include "platform/render/Window.h"

#include "GlTestWindow.h"

// Two ways the frame skips work without changing the picture: still items that look alike are
// drawn as one merged mesh, and the world under opaque 2D is left unshaded.

namespace qv {
namespace {

class SceneMerging : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        open_test_window(window_, &renderer_);
        if (!renderer_) return;
        ground_ = renderer_->upload_mesh(make_plane({30, 30}));
        box_ = renderer_->upload_mesh(make_box({1, 1, 1}));
        post_ = renderer_->upload_mesh(make_cylinder(0.3f, 1.5f, 12));
        checker_ = renderer_->upload_texture(
            make_checker(64, 4, {0.9f, 0.9f, 0.9f, 1}, {0.2f, 0.25f, 0.3f, 1}), true);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
    }
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr);
        camera_.view = glm::lookAt(glm::vec3(0, 12, 14), glm::vec3(0), glm::vec3(0, 1, 0));
        camera_.clear_colour = glm::vec4(0.5f, 0.7f, 0.9f, 1.0f);
        light_.sun.direction = {-0.4f, -1.0f, -0.3f};
        light_.ambient = glm::vec3(0.25f);
        light_.shadow_radius = 12.0f;
        light_.fog = Fog{glm::vec3(0.5f, 0.7f, 0.9f), 10.0f, 40.0f};
        items_.clear();
        DrawItem ground;
        ground.mesh = ground_;
        ground.material.colour = {0.6f, 0.6f, 0.6f, 1.0f};
        ground.material.texture = checker_;
        ground.material.texture_scale = {6.0f, 6.0f};
        items_.push_back(ground);
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    static DrawItem item(MeshHandle mesh, glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
        DrawItem d;
        d.mesh = mesh;
        d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
        d.material.colour = colour;
        return d;
    }

    struct Frame {
        Bitmap image;
        RenderStats stats;
    };
    // `paint` draws after the scene: the 2D over it.
    Frame frame(const std::vector<DrawItem>& items, std::span<const Rect> occluders = {},
                const std::function<void(Renderer&)>& paint = {}) {
        Renderer& r = *renderer_;
        r.begin_frame(1280, 720);
        r.set_occluders(occluders);
        r.draw_scene(camera_, light_, items);
        if (paint) paint(r);
        r.end_frame();
        return {r.read_pixels(), r.stats()};
    }
    // The same items, each drawn on its own: moving items are never merged, and the shadow map
    // draws them alike.
    Frame unmerged(std::vector<DrawItem> items) {
        for (DrawItem& d : items) d.moving = true;
        return frame(items);
    }

    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline MeshHandle ground_, box_, post_;
    static inline TextureHandle checker_;
    CameraView camera_;
    Lighting light_;
    std::vector<DrawItem> items_;
};

TEST_F(SceneMerging, StillItemsThatLookAlikeDrawAsOneWithTheSamePicture) {
    // A row of crates of several colours, turned and stretched; posts with the texture placed
    // differently on each; and a highlighted kind of crate that merges apart from the rest. All
    // on one patch of ground, casting no shadow so that every draw is the camera's. Behind them
    // a long kerb, large like the ground and textured like it, which merges apart from the
    // ground: the flat ground is lit at its vertices, the kerb's sides at each pixel.
    camera_.view = glm::lookAt(glm::vec3(8, 12, 14), glm::vec3(8, 0, 0), glm::vec3(0, 1, 0));
    items_[0].model = glm::translate(glm::mat4(1.0f), {8, 0, 0});
    for (int i = 0; i < 6; ++i) {
        const float x = 1.0f + 3.0f * i;
        DrawItem crate = item(box_, {x, 0.75f, -3.0f}, {1.0f, 1.5f, 2.0f - 0.2f * i},
                              {0.2f + 0.13f * i, 0.8f - 0.1f * i, 0.3f, 1.0f});
        crate.model = glm::rotate(crate.model, 0.3f * i, glm::vec3(0, 1, 0));
        items_.push_back(crate);
        DrawItem post = item(post_, {x, 0.75f, 2.0f}, glm::vec3(1.0f), {1, 1, 1, 1});
        post.material.texture = checker_;
        post.material.texture_scale = {1.0f + i, 2.0f};
        post.material.texture_offset = {0.1f * i, 0.25f};
        items_.push_back(post);
        DrawItem shiny = item(box_, {x + 1.5f, 0.5f, 5.0f}, glm::vec3(1.0f), {0.9f, 0.9f, 1, 1});
        shiny.material.specular = 0.6f;
        items_.push_back(shiny);
    }
    DrawItem kerb = item(box_, {8, 0.15f, -7.0f}, {30.0f, 0.3f, 1.5f}, {0.8f, 0.75f, 0.7f, 1});
    kerb.material.texture = checker_;
    kerb.material.texture_scale = {8.0f, 1.0f};
    items_.push_back(kerb);
    for (DrawItem& d : items_) d.casts_shadow = false;
    const Frame merged = frame(items_);
    const Frame reference = unmerged(items_);
    EXPECT_EQ(pixels_differing(merged.image, reference.image), 0);
    EXPECT_EQ(merged.stats.items_drawn, 20);
    EXPECT_EQ(reference.stats.items_drawn, 20);
    EXPECT_EQ(merged.stats.triangles, reference.stats.triangles);
    EXPECT_EQ(reference.stats.draw_calls, 20);
    EXPECT_EQ(merged.stats.draw_calls, 5)
        << "the ground, the kerb, the crates, the posts, the shiny crates";
}

TEST_F(SceneMerging, MergedItemsFollowWhatChangesInThem) {
    for (int i = 0; i < 5; ++i)
        items_.push_back(item(box_, {-6.0f + 3.0f * i, 0.5f, 0.0f}, glm::vec3(1.0f),
                              {0.8f, 0.3f, 0.2f, 1.0f}));
    frame(items_);  // merged as they stand
    const std::vector<std::pair<const char*, std::function<void(std::vector<DrawItem>&)>>> changes =
        {{"one moved", [](auto& v) { v[2].model = glm::translate(v[2].model, {0, 0, 3}); }},
         {"one recoloured", [](auto& v) { v[3].material.colour = {0.1f, 0.4f, 0.9f, 1}; }},
         {"one gone", [](auto& v) { v.erase(v.begin() + 1); }},
         {"one come", [](auto& v) { v.push_back(v.back()); v.back().model[3].z = -4.0f; }},
         {"one set moving", [](auto& v) { v[1].moving = true; }}};
    for (const auto& [what, change] : changes) {
        change(items_);
        const Frame merged = frame(items_);
        EXPECT_EQ(pixels_differing(merged.image, unmerged(items_).image), 0) << what;
    }
}

TEST_F(SceneMerging, OpaqueTwoDLeavesTheWorldUnderItUnshaded) {
    for (int i = 0; i < 4; ++i)
        items_.push_back(item(box_, {-4.5f + 3.0f * i, 1.0f, 0.0f}, glm::vec3(2.0f),
                              {0.9f, 0.6f, 0.1f, 1.0f}));
    // Off the pixel grid, so that its edge pixels are partly the world's.
    const Rect panel{300.4f, 250.6f, 500, 260};
    struct Case {
        float scale, radius;
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{1.0f, 20.0f}, Case{0.5f, 0.0f}, Case{0.5f, 20.0f}}) {
        renderer_->set_scene_scale(c.scale);
        const auto paint = [&](Renderer& r) {
            r.draw_rounded_rect(panel, c.radius, {0.08f, 0.09f, 0.12f, 1.0f}, 3.0f,
                                {0.95f, 0.95f, 0.97f, 1.0f});
        };
        const Frame plain = frame(items_, {}, paint);
        // What the screen's widgets report: the fill clear of its rounded corners.
        const Rect inside{panel.x + c.radius, panel.y + c.radius, panel.w - 2 * c.radius,
                          panel.h - 2 * c.radius};
        const Frame occluded = frame(items_, std::span(&inside, 1), paint);
        EXPECT_EQ(occluded.stats.occluders, 1);
        EXPECT_EQ(pixels_differing(plain.image, occluded.image), 0)
            << "scale " << c.scale << ", corner radius " << c.radius;
    }
    renderer_->set_scene_scale(1.0f);

    // A camera over part of the window draws all of its world.
    camera_.viewport = ViewportRect{0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(frame(items_, std::span(&panel, 1)).stats.occluders, 0);
}

}  // namespace
}  // namespace qv
