#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include "GlTestWindow.h"

// Behind a loading screen the renderer gets the world's shaders through the driver's first-draw
// work a few a frame, so no single frame stalls on all of them.

namespace qv {
namespace {

class ShaderWarmUpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        open_test_window(window_);
    }
    static void TearDownTestSuite() { delete window_; }

    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        std::string error;
        renderer_ = Renderer::create({}, &error);  // a fresh one: no shader has drawn yet
        ASSERT_NE(renderer_, nullptr) << error;
        const MeshHandle box = renderer_->upload_mesh(make_box({1, 1, 1}));
        items_.resize(4);
        for (DrawItem& item : items_) item.mesh = box;
        items_[1].material.specular = 0.5f;  // another shader
        items_[2].material.unlit = true;     // another
        items_[3].material.colour.a = 0.5f;  // the first shader again, blended this time
        items_[3].material.transparent = true;
        items_.push_back(items_[0]);  // nothing new
        camera_.view = glm::lookAt(glm::vec3(0, 3, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        renderer_.reset();
    }

    static inline Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<DrawItem> items_;
    CameraView camera_;
    Lighting light_;
};

TEST_F(ShaderWarmUpTest, NoBudgetStillMakesOneStepACall) {
    const auto step = [&] {
        renderer_->begin_frame(1280, 720);
        const ShaderWarmUp w = renderer_->warm_up(camera_, light_, items_, 0.0);
        renderer_->end_frame();
        return w;
    };
    // The first call draws the shadow map, which builds its own shader: that is its step.
    ShaderWarmUp w = step();
    EXPECT_EQ(w.needed, 4);
    EXPECT_EQ(w.ready, 0);
    for (int expected = 1; expected <= 4; ++expected) {
        w = step();
        EXPECT_EQ(w.ready, expected);
    }
    EXPECT_TRUE(w.done());
    EXPECT_FLOAT_EQ(step().fraction(), 1.0f) << "done stays done";
}

TEST_F(ShaderWarmUpTest, ABigBudgetDoesAllAtOnce) {
    renderer_->begin_frame(1280, 720);
    const ShaderWarmUp w = renderer_->warm_up(camera_, light_, items_, 60'000.0);
    renderer_->end_frame();
    EXPECT_TRUE(w.done());
    EXPECT_EQ(w.ready, 4);
}

TEST_F(ShaderWarmUpTest, NothingToGetReadyIsDone) {
    renderer_->begin_frame(1280, 720);
    const ShaderWarmUp w = renderer_->warm_up(camera_, light_, {}, 8.0);
    renderer_->end_frame();
    EXPECT_EQ(w.needed, 0);
    EXPECT_TRUE(w.done());
    EXPECT_FLOAT_EQ(w.fraction(), 1.0f);
}

}  // namespace
}  // namespace qv
