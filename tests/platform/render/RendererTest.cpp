/*
 * Draws small scenes and 2D canvases through a real GL context, reads the finished frame back and
 * checks it by colour at chosen pixels, by counting pixels that pass a test, or by the renderer's
 * own counters. A typical test goes begin_frame, draw calls, end_frame, read_pixels, and then
 * finds the pixel for a world point by projecting it with the camera that drew it. The fixture
 * tests share one window, renderer, font and unit cube, so a mesh or setting that one test leaves
 * behind is still there for the next. The last test makes a window and renderer of its own because
 * it needs another window shape.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/CameraMath.h"
#include "platform/render/DebugShapes.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Meshes.h"
#include "platform/render/SceneVariant.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Textures.h"
#include "platform/render/Window.h"

#include "GlTestWindow.h"

namespace qv {
namespace {

// Must expand to a string, without a slash at its end, since the font's name is appended with one.
const std::string kFontDir = QV_TEST_FONT_DIR;

// Turns bytes into 0..1 so that samples compare directly with the colours handed to the renderer.
// Alpha is dropped. No bounds check is made here, so the point has to lie inside the image; y
// counts down from the top row.
glm::vec3 rgb(const Bitmap& img, glm::ivec2 p) {
    const std::uint8_t* q = img.at(p.x, p.y);
    return glm::vec3(q[0], q[1], q[2]) / 255.0f;
}

// The tolerance applies to each channel by itself and is inclusive: 0.02 allows about 5 steps of a
// 0..255 byte.
bool near_colour(glm::vec3 a, glm::vec3 b, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// Pixels of `img` inside `r` (window pixels) that pass `test`.
template <typename Test>
int count(const Bitmap& img, glm::ivec4 r, Test test) {
    int n = 0;
    // r.z and r.w are a width and a height, not a far corner. The rectangle is cut to the image
    // first, so one that hangs over an edge is counted in part, and an empty or negative one gives
    // 0.
    for (int y = std::max(0, r.y); y < std::min(img.height, r.y + r.w); ++y)
        for (int x = std::max(0, r.x); x < std::min(img.width, r.x + r.z); ++x)
            n += test(rgb(img, {x, y})) ? 1 : 0;
    return n;
}

// One window and renderer for the suite: making a GL context is the slow part.
class RendererTest : public ::testing::Test {
protected:
    // Without a renderer this returns early and leaves the pointer null; SetUp then reports that
    // for each test.
    static void SetUpTestSuite() {
        open_test_window(window_, &renderer_);
        if (!renderer_) return;
        // The tests use 1280x720 both as the frame size and as literal pixel positions, so a
        // window of another size would make their samples land in the wrong places.
        ASSERT_EQ(window_->drawable_size(), glm::ivec2(1280, 720));
        std::string error;
        font_ = renderer_->load_font(kFontDir + "/DejaVuSans.ttf", &error);
        ASSERT_TRUE(font_) << error;
        // One unit per side, so the scale in unlit_box is also the size of the box in world units.
        cube_ = renderer_->upload_mesh(make_box({1, 1, 1}), &error);
        ASSERT_TRUE(cube_) << error;
    }
    static void TearDownTestSuite() {
        // The renderer goes first, because its GL objects can only be deleted while the window's
        // context still exists. Deleting a null pointer does nothing, so a setup that failed is
        // handled too.
        delete renderer_;
        delete window_;
    }
    // A fatal failure in SetUp makes gtest skip the test body, which is why the tests dereference
    // renderer_ without looking.
    void SetUp() override { ASSERT_NE(renderer_, nullptr); }
    // GL keeps an error flag until it is asked for, so one raised anywhere in a test's calls shows
    // up here and is charged to that test.
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    // Gives the window pixel where a world point lands, using the same projection function and
    // aspect for a camera that covers the whole window. The point must be in front of the camera,
    // as the division by w is not guarded.
    static glm::ivec2 project(const CameraView& cam, glm::vec3 world) {
        const glm::vec4 clip = camera_projection(cam, {1280, 720}) * cam.view * glm::vec4(world, 1);
        // The division by w takes clip space to -1..1, where y points up; image rows count down,
        // so y is flipped below. The centre (0, 0) gives pixel (640, 360).
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 1280),
                static_cast<int>((0.5f - ndc.y * 0.5f) * 720)};
    }

    // Unlit, so the pixel can be compared with the given colour without working out any lighting.
    // An alpha below 1 also marks the item transparent. Usable only after the suite's setup has
    // made cube_.
    static DrawItem unlit_box(glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
        DrawItem item;
        item.mesh = cube_;
        // Scale is applied before the translation, so the box grows about its own centre and the
        // position stays in world units.
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
        item.material.colour = colour;
        item.material.unlit = true;
        item.material.transparent = colour.a < 1.0f;
        return item;
    }

    // Static because gtest builds a new fixture object for each test. The suite owns both raw
    // pointers and deletes them in TearDownTestSuite.
    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline FontHandle font_;
    static inline MeshHandle cube_;
};

TEST_F(RendererTest, LitBoxCastsAShadowUnderATextPanel) {
    Renderer& r = *renderer_;
    const MeshHandle ground = r.upload_mesh(make_plane({30, 30}));
    const MeshHandle box = r.upload_mesh(make_box({2, 2, 2}));
    std::vector<DrawItem> items(2);
    items[0].mesh = ground;
    items[0].material.colour = {0.6f, 0.6f, 0.6f, 1.0f};
    items[1].mesh = box;
    // The box is 2 high and centred on its origin, so lifting it by 1 stands it on the ground at y
    // 0 and puts its top at y 2, where the red sample is taken.
    items[1].model = glm::translate(glm::mat4(1.0f), {0, 1, 0});
    items[1].material.colour = {0.9f, 0.2f, 0.1f, 1.0f};

    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 6, 9), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    const glm::vec3 sky(0.45f, 0.62f, 0.85f);
    cam.clear_colour = glm::vec4(sky, 1.0f);
    Lighting light;
    // The direction is the way the light travels. From the box's top at height 2 a ray moves 1
    // towards -X and 0.6 towards -Z before it lands, so the shadow reaches about x -2 and covers
    // the sample at x -1.5.
    light.sun.direction = {-0.5f, -1.0f, -0.3f};
    light.sun.colour = glm::vec3(1.0f);
    light.sun.intensity = 1.0f;
    light.ambient = glm::vec3(0.25f);
    light.shadow_radius = 10.0f;

    const std::string caption = "Parked 42";
    const glm::vec2 text_at(60, 60);
    const float text_px = 40.0f;
    const glm::vec3 yellow(1.0f, 0.9f, 0.0f);

    r.begin_frame(1280, 720);
    // The scene has to come before the panel and the text, which are drawn over it in call order.
    r.draw_scene(cam, light, items);
    r.draw_rounded_rect({40, 40, 420, 110}, 12, {0.1f, 0.1f, 0.15f, 0.9f});
    r.draw_text(caption, text_at, text_px, glm::vec4(yellow, 1.0f));
    r.end_frame();
    const Bitmap img = r.read_pixels();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The counters belong to the frame just drawn, not to the life of the renderer.
    EXPECT_EQ(r.stats().items_drawn, 2);
    EXPECT_EQ(r.stats().shadow_passes, 1);

    EXPECT_TRUE(near_colour(rgb(img, {640, 4}), sky, 0.02f)) << "sky above the ground";
    const glm::vec3 top = rgb(img, project(cam, {0, 2, 0}));
    // Loose bounds, since the exact shade depends on the lighting; they only tell the red box from
    // grey ground and blue sky.
    EXPECT_GT(top.r, 0.5f);
    EXPECT_LT(top.g, 0.35f);
    // The sun travels to -X and -Z: ground there is shaded by the box, ground to +X is not.
    const glm::vec3 shade = rgb(img, project(cam, {-1.5f, 0, 0}));
    const glm::vec3 lit = rgb(img, project(cam, {2.5f, 0, 2}));
    EXPECT_GT(lit.g, shade.g * 2.0f) << "lit " << lit.g << " shadow " << shade.g;
    // Grey 0.6 times ambient 0.25 is 0.15, so a shadow that also swallowed the ambient light would
    // fall below this bound.
    EXPECT_GT(shade.g, 0.1f) << "ambient still reaches the shadow";
    EXPECT_NEAR(lit.r, lit.b, 0.02f) << "grey ground stays grey";

    // Text: yellow pixels inside the measured box, none in the rest of the panel.
    const glm::vec2 size = r.measure_text(caption, text_px);
    const glm::ivec4 text_box(text_at.x, text_at.y, size.x, size.y);
    // The wide tolerance also takes in glyph edge pixels that are partly blended with the dark
    // panel.
    const auto is_yellow = [&](glm::vec3 c) { return near_colour(c, yellow, 0.25f); };
    EXPECT_GT(count(img, text_box, is_yellow), 400);
    // The strip runs from 8 pixels past the measured text to the panel's right edge at 40 + 420 =
    // 460. Text wider than its measured size would leave yellow here.
    EXPECT_EQ(count(img, {text_box.x + text_box.z + 8, 40, 460 - text_box.x - text_box.z - 8, 110},
                    is_yellow),
              0);
    EXPECT_EQ(count(img, {0, 0, 1280, 40}, is_yellow), 0);
    // The position is the line's top: glyphs start below it and sit on a baseline inside it.
    EXPECT_EQ(count(img, {0, 0, 460, static_cast<int>(text_at.y)}, is_yellow), 0);
    EXPECT_GT(count(img, {text_box.x, text_box.y, text_box.z, text_box.w / 2}, is_yellow), 100);

    // The frame survives the trip through a PNG file.
    // A name of this process's own: the same test runs at once on each GL context, and in the
    // sanitizer's tree.
    const auto path = std::filesystem::temp_directory_path() /
                      ("qv_render_scene-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(save_png(path.string(), img, &error)) << error;
    const Bitmap back = load_image(path.string(), &error);
    ASSERT_EQ(validate_image(back), "") << error;
    // PNG is lossless, so the pixels are compared byte for byte with no tolerance.
    EXPECT_EQ(back.pixels, img.pixels);
    std::filesystem::remove(path);
    // The renderer outlives this test, so meshes made here are handed back.
    r.release_mesh(ground);
    r.release_mesh(box);
}

// A thing with a blob (a car) darkens the ground under it and away from the sun as the map's
// shadow would, without a pass of its own: moving it leaves the still casters' map alone.
TEST_F(RendererTest, BlobShadowDarkensTheGroundWithoutAShadowPass) {
    Renderer& r = *renderer_;
    const MeshHandle ground = r.upload_mesh(make_plane({30, 30}));
    const MeshHandle box = r.upload_mesh(make_box({2, 1.4f, 4}));
    std::vector<DrawItem> items(2);
    items[0].mesh = ground;
    items[0].material.colour = {0.6f, 0.6f, 0.6f, 1.0f};
    items[1].mesh = box;
    // Keeps the box out of the shadow map, so that moving it gives no reason to draw the map
    // again. The blob, given the same size as the mesh, darkens the ground instead.
    items[1].casts_shadow = false;
    items[1].blob = {2, 1.4f, 4};
    items[1].material.colour = {0.2f, 0.3f, 0.9f, 1.0f};

    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 9, 9), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    cam.clear_colour = glm::vec4(0.45f, 0.62f, 0.85f, 1.0f);
    Lighting light;
    light.sun.direction = {-0.6f, -1.0f, 0.0f};  // the shadow falls towards -X
    light.sun.colour = glm::vec3(1.0f);
    light.sun.intensity = 1.0f;
    light.ambient = glm::vec3(0.25f);
    light.shadow_radius = 10.0f;

    // The first frame has to draw the map for the new ground. The second moves nothing but the
    // box, so it must get by without a pass.
    for (const float x : {0.0f, 0.5f}) {
        items[1].model = glm::translate(glm::mat4(1.0f), {x, 0.7f, 0});
        r.begin_frame(1280, 720);
        r.draw_scene(cam, light, items);
        r.end_frame();
        const Bitmap img = r.read_pixels();
        // The ground alone is in the map, drawn once: the box moving does not draw it again.
        EXPECT_EQ(r.stats().shadow_passes, x == 0.0f ? 1 : 0) << "box at x " << x;
        EXPECT_EQ(r.stats().shadow_blobs, 1);
        // The samples move with the box, whose sides are at x - 1 and x + 1. Its top at 1.4 throws
        // shade 1.4 * 0.6 = 0.84 further towards -X, to about x - 1.84: x - 1.3 is inside that, x
        // - 4 is well past it, and x + 1.8 is on the sunny side.
        const glm::vec3 shade = rgb(img, project(cam, {x - 1.3f, 0, 0}));
        const glm::vec3 lit = rgb(img, project(cam, {x + 1.8f, 0, 0}));
        const glm::vec3 far = rgb(img, project(cam, {x - 4.0f, 0, 0}));
        EXPECT_GT(lit.g, shade.g * 1.8f) << "lit " << lit.g << " blob " << shade.g;
        EXPECT_GT(shade.g, 0.1f) << "ambient still reaches under it";
        EXPECT_NEAR(far.g, lit.g, 0.02f) << "the blob ends near the box";
    }
    r.release_mesh(ground);
    r.release_mesh(box);
}

TEST_F(RendererTest, FillModesCoverTheirShare) {
    Renderer& r = *renderer_;
    struct Case {
        const char* name;
        FillMode mode;
        float fill;
        float tl, tr, bl, br;  // expected covered fraction of each quarter of the image
    };
    // A quarter is 200 pixels wide. Horizontal 0.25 fills 100 of the 400 columns, half of both
    // left quarters. Radial 0.625 is 225 degrees clockwise from the top: the whole right half,
    // then 45 degrees into the bottom left quarter, which cuts that square along its diagonal and
    // so covers half.
    const Case cases[] = {
        {"whole", FillMode::none, 0.3f, 1, 1, 1, 1},  // fill ignored without a mode
        {"horizontal quarter", FillMode::horizontal, 0.25f, 0.5f, 0, 0.5f, 0},
        {"horizontal three quarters", FillMode::horizontal, 0.75f, 1, 0.5f, 1, 0.5f},
        {"radial quarter: 12 to 3 o'clock", FillMode::radial, 0.25f, 0, 1, 0, 0},
        {"radial 62.5%: on past 6 o'clock", FillMode::radial, 0.625f, 0, 1, 0.5f, 1},
        {"radial 87.5%", FillMode::radial, 0.875f, 0.5f, 1, 1, 1},
        {"radial full", FillMode::radial, 1.0f, 1, 1, 1, 1},
        {"radial empty", FillMode::radial, 0.0f, 0, 0, 0, 0},
    };
    const auto white = [](glm::vec3 c) { return c.r > 0.5f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.begin_frame(1280, 720);
        // With an empty texture handle the rectangle is expected in the plain tint colour, so
        // white pixels measure the covered area.
        r.draw_image({100, 100, 400, 400}, {}, glm::vec4(1.0f), c.mode, c.fill);
        r.end_frame();
        const Bitmap img = r.read_pixels();
        // The 0.02 tolerance below is 800 of these 40000 pixels, room for edge pixels along the
        // 200 pixel diagonal that fall either way.
        const float quarter = 200.0f * 200.0f;
        EXPECT_NEAR(count(img, {100, 100, 200, 200}, white) / quarter, c.tl, 0.02f);
        EXPECT_NEAR(count(img, {300, 100, 200, 200}, white) / quarter, c.tr, 0.02f);
        EXPECT_NEAR(count(img, {100, 300, 200, 200}, white) / quarter, c.bl, 0.02f);
        EXPECT_NEAR(count(img, {300, 300, 200, 200}, white) / quarter, c.br, 0.02f);
        EXPECT_EQ(count(img, {0, 0, 1280, 100}, white), 0) << "nothing outside the rect";
    }
}

TEST_F(RendererTest, ImagesShowUprightTintedAndClipped) {
    Renderer& r = *renderer_;
    // Checker: red top-left cell, blue next to it; an upside-down upload would swap rows.
    Bitmap checker = make_checker(4, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    const TextureHandle tex = r.upload_texture(checker, false);
    ASSERT_TRUE(tex);
    r.begin_frame(1280, 720);
    // Stretched to 400 pixels, each checker cell is 200 wide, so the samples at 100 and 300 fall
    // in the middle of cells, away from any blending between them.
    r.draw_image({0, 0, 400, 400}, tex, {1, 1, 1, 1});
    r.draw_image({500, 0, 200, 200}, tex, {0, 1, 1, 1});  // tint removes red
    r.set_clip(Rect{800, 100, 100, 100});
    r.fill_rect({700, 0, 500, 500}, {0, 1, 0, 1});
    // Without lifting the clip the rounded rectangle, which lies wholly outside it, would not
    // appear.
    r.set_clip(std::nullopt);
    // Radius 40 with a 10 pixel red border. The corner sample is 38 pixels from the arc's centre
    // (140, 540) on both axes, about 54 in all, so it falls outside the curve; the sample at y 504
    // is 4 pixels into the border.
    r.draw_rounded_rect({100, 500, 300, 150}, 40, {1, 1, 1, 1}, 10, {1, 0, 0, 1});
    r.end_frame();
    const Bitmap img = r.read_pixels();
    EXPECT_TRUE(near_colour(rgb(img, {100, 100}), {1, 0, 0}, 0.05f));
    EXPECT_TRUE(near_colour(rgb(img, {300, 100}), {0, 0, 1}, 0.05f));
    EXPECT_TRUE(near_colour(rgb(img, {100, 300}), {0, 0, 1}, 0.05f));
    EXPECT_TRUE(near_colour(rgb(img, {550, 50}), {0, 0, 0}, 0.05f));
    EXPECT_TRUE(near_colour(rgb(img, {650, 50}), {0, 0, 1}, 0.05f));
    // Clip: green only inside 800..900 x 100..200.
    const auto green = [](glm::vec3 c) { return c.g > 0.5f && c.r < 0.5f; };
    // The fill covers 500x500 pixels, so the exact count shows that the clip cut it on whole pixel
    // edges. White has red as well and does not pass as green.
    EXPECT_EQ(count(img, {700, 0, 580, 500}, green), 100 * 100);
    // Rounded rect: corner cut off, red border, white middle.
    EXPECT_TRUE(near_colour(rgb(img, {102, 502}), {0, 0, 0}, 0.05f));
    EXPECT_TRUE(near_colour(rgb(img, {250, 504}), {1, 0, 0}, 0.05f));
    EXPECT_TRUE(near_colour(rgb(img, {250, 575}), {1, 1, 1}, 0.05f));
    r.release_texture(tex);
}

// Outlines fill whole in either winding, the notches of a star stay clear, an odd count of
// corners leaves no wedge out, and an edge fades over about a pixel instead of stepping.
TEST_F(RendererTest, PolygonsFillTheirOutlineWithASoftEdge) {
    Renderer& r = *renderer_;
    const glm::vec4 white{1, 1, 1, 1};
    const std::vector<glm::vec2> clockwise = {{100, 100}, {300, 100}, {100, 300}};
    const std::vector<glm::vec2> anticlockwise = {{400, 100}, {400, 300}, {600, 100}};
    std::vector<glm::vec2> star, pentagon;
    for (int i = 0; i < 10; ++i) {
        // y runs down, so -90 degrees points up. Even corners are tips at radius 150 and odd ones
        // notches at radius 60, which puts the first tip at (900, 50).
        const float a = glm::radians(-90.0f + 36.0f * i);
        star.push_back(glm::vec2(900, 200) + (i % 2 ? 60.0f : 150.0f) * glm::vec2(cos(a), sin(a)));
    }
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(-90.0f + 72.0f * i);
        pentagon.push_back(glm::vec2(200, 500) + 100.0f * glm::vec2(cos(a), sin(a)));
    }
    // The left edge at 600.5 runs through the middle of pixel column 600, so a soft edge gives
    // about half brightness there while a hard one would give 0 or 1.
    const std::vector<glm::vec2> square = {{600.5f, 400}, {800, 400}, {800, 600}, {600.5f, 600}};
    const std::vector<glm::vec2>* shapes[] = {&clockwise, &anticlockwise, &star, &pentagon,
                                              &square};
    r.begin_frame(1280, 720);
    // An opaque black ground under white shapes lets the red channel alone be read as coverage.
    r.fill_rect({0, 0, 1280, 720}, {0, 0, 0, 1});
    for (const auto* shape : shapes) r.draw_polygon(*shape, white);
    r.end_frame();
    const Bitmap img = r.read_pixels();
    const auto lit = [&](glm::vec2 p) { return rgb(img, glm::ivec2(p)).r; };
    EXPECT_GT(lit({150, 150}), 0.95f);
    // Inside the triangle's bounding box but beyond its slanted side, which runs where x + y is
    // 400. This catches a triangle filled as a rectangle.
    EXPECT_LT(lit({280, 280}), 0.05f);
    EXPECT_GT(lit({450, 150}), 0.95f);
    EXPECT_LT(lit({580, 280}), 0.05f);
    EXPECT_GT(lit({900, 200}), 0.95f);  // the star's middle, a tip and a notch
    EXPECT_GT(lit({900, 70}), 0.95f);
    // The first notch lies at -54 degrees, radius 60. The sample at radius 120 in the same
    // direction is outside the star but still between two tips.
    const float notch = glm::radians(-54.0f);
    EXPECT_LT(lit(glm::vec2(900, 200) + 120.0f * glm::vec2(cos(notch), sin(notch))), 0.05f);
    for (int i = 0; i < 5; ++i) {  // every wedge of the pentagon
        // These angles lie midway between two corners. The sides are about 81 from the centre
        // there (100 times the cosine of 36 degrees), so radius 60 is inside the shape.
        const float a = glm::radians(-54.0f + 72.0f * i);
        EXPECT_GT(lit(glm::vec2(200, 500) + 60.0f * glm::vec2(cos(a), sin(a))), 0.95f) << i;
    }
    EXPECT_GT(lit({700, 500}), 0.95f);
    const float edge = lit({600, 500});  // the pixel the edge halves
    EXPECT_GT(edge, 0.25f);
    EXPECT_LT(edge, 0.75f);
}

TEST_F(RendererTest, TextAlignsToItsPosition) {
    Renderer& r = *renderer_;
    struct Case {
        const char* name;
        TextAlign align;
        float lo, hi;  // where the text's pixels must span, relative to the x position
    };
    // The expected spans come from the same string and size that are drawn below, so the test
    // holds whatever the font's real width is.
    const float w = r.measure_text("Garage", 48.0f).x;
    const Case cases[] = {
        {"left", TextAlign::left, 0.0f, w},
        {"centre", TextAlign::centre, -w / 2, w / 2},
        {"right", TextAlign::right, -w, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.begin_frame(1280, 720);
        r.draw_text("Garage", {640, 300}, 48.0f, {1, 1, 1, 1}, c.align);
        r.end_frame();
        const Bitmap img = r.read_pixels();
        // Starting values outside the image on both sides: if no pixel is bright enough, max_x
        // stays -1 and the assert stops before the spans are compared.
        int min_x = 1280, max_x = -1;
        for (int y = 290; y < 380; ++y)
            for (int x = 0; x < 1280; ++x)
                if (rgb(img, {x, y}).r > 0.5f)
                    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        ASSERT_GE(max_x, 0) << "no text drawn";
        // The slack takes up the blank margins at the sides of glyphs and edge pixels too faint
        // for the 0.5 threshold.
        EXPECT_NEAR(min_x, 640 + c.lo, 6.0f);
        EXPECT_NEAR(max_x, 640 + c.hi, 6.0f);
    }
}

// The 2D canvas draws quads of one kind together where nothing queued between them overlaps,
// and the picture is the one of drawing each in turn.
TEST_F(RendererTest, QuadsDrawnTogetherKeepThePictureOfTheirOrder) {
    Renderer& r = *renderer_;
    // Two buttons with labels, then a dimming panel over both with a label of its own.
    const auto paint = [&](bool one_at_a_time) {
        r.begin_frame(1280, 720);
        int n = 0;
        // Even calls set the whole window as the clip and odd ones remove it, so each call differs
        // from the one before without changing the picture. The sixth call removes it, and nothing
        // carries over into the second painting.
        const auto next = [&] {
            // A change of clip draws what is queued: the clip of the whole window, or none.
            if (one_at_a_time)
                r.set_clip(n++ % 2 ? std::optional<Rect>() : std::optional<Rect>({0, 0, 1280, 720}));
        };
        const glm::vec4 blue{0.2f, 0.4f, 0.9f, 1.0f}, white{1, 1, 1, 1};
        next();
        r.draw_rounded_rect({100, 100, 300, 120}, 20, blue);
        next();
        r.draw_text("Camera", {250, 135}, 40, white, TextAlign::centre, font_);
        next();
        r.draw_rounded_rect({500, 100, 300, 120}, 20, blue, 4, white);
        next();
        r.draw_text("Steering", {650, 135}, 40, white, TextAlign::centre, font_);
        next();
        // This panel overlaps both buttons and both labels, so it cannot be joined to the earlier
        // rectangles: drawn with them it would end up under the labels and leave them undimmed.
        // Its own label must wait for it in the same way.
        r.draw_rounded_rect({50, 80, 800, 300}, 10, {0, 0, 0, 0.5f});
        next();
        r.draw_text("Paused", {450, 300}, 48, {1, 0.9f, 0.3f, 1}, TextAlign::centre, font_);
        r.end_frame();
        return std::pair(r.read_pixels(), r.stats().draw_calls);
    };
    const auto [in_turn, draws_in_turn] = paint(true);
    const auto [together, draws] = paint(false);
    EXPECT_EQ(draws_in_turn, 6);
    EXPECT_EQ(draws, 4) << "the buttons, their labels, the panel, its label";
    int differing = 0;
    // Compares every byte of the two frames and lets a difference of up to 2 out of 255 pass as
    // rounding.
    for (std::size_t i = 0; i < in_turn.pixels.size(); ++i)
        differing += std::abs(int(in_turn.pixels[i]) - int(together.pixels[i])) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(RendererTest, TransparentItemsBlendBackToFront) {
    Renderer& r = *renderer_;
    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    cam.clear_colour = glm::vec4(0, 0, 0, 1);
    // Given nearest first, so only sorting gets the order right.
    const DrawItem items[] = {
        unlit_box({0, 0, 0}, {4, 4, 0.1f}, {0, 0, 1, 0.5f}),
        unlit_box({0, 0, -2}, {4, 4, 0.1f}, {1, 0, 0, 0.5f}),
    };
    r.begin_frame(1280, 720);
    r.draw_scene(cam, Lighting{}, items);
    r.end_frame();
    // Both boxes cover the centre pixel. Over black, red at alpha 0.5 gives (0.5, 0, 0); blue then
    // halves that and adds 0.5 of its own.
    const glm::vec3 c = rgb(r.read_pixels(), {640, 360});
    // Red first, then blue over it: (0.25, 0, 0.5). The other order would give (0.5, 0, 0.25).
    EXPECT_TRUE(near_colour(c, {0.25f, 0.0f, 0.5f}, 0.03f)) << c.r << " " << c.g << " " << c.b;
}

TEST_F(RendererTest, CamerasDrawInOrderIntoTheirViewports) {
    Renderer& r = *renderer_;
    CameraView back;
    back.clear_colour = glm::vec4(1, 0, 0, 1);
    CameraView right = back;
    // Fractions of the window, as x, y, width and height: the right half, from pixel 640 on.
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.clear_colour = glm::vec4(0, 0, 1, 1);
    CameraView overlay = right;
    // With no clear colour the camera leaves what is already in its viewport, so the box appears
    // over the blue of the camera before it.
    overlay.clear_colour.reset();
    overlay.view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    const DrawItem box[] = {unlit_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1})};
    Lighting light;

    r.begin_frame(1280, 720);
    r.draw_scene(back, light, {});
    r.draw_scene(right, light, {});
    r.draw_scene(overlay, light, box);
    // Copied before the repeated draw, so the count after three cameras can be told from the count
    // after the fourth.
    const int shadow_passes = r.stats().shadow_passes;
    r.draw_scene(overlay, light, box);  // same light and casters: the shadow map is reused
    r.end_frame();
    const Bitmap img = r.read_pixels();
    EXPECT_TRUE(near_colour(rgb(img, {320, 360}), {1, 0, 0}, 0.01f));
    EXPECT_TRUE(near_colour(rgb(img, {1200, 40}), {0, 0, 1}, 0.01f));
    EXPECT_TRUE(near_colour(rgb(img, {960, 360}), {1, 1, 1}, 0.01f));
    EXPECT_EQ(shadow_passes, 1) << "no pass for cameras without shadow casters";
    EXPECT_EQ(r.stats().shadow_passes, 1);
}

TEST_F(RendererTest, DebugLinesOutlineWithoutFilling) {
    Renderer& r = *renderer_;
    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 0, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    cam.clear_colour = glm::vec4(0, 0, 0, 1);
    std::vector<Line3> lines;
    // The box is 2 on each side around the origin, so its edges lie at -1 and 1.
    append_box_edges(lines, glm::mat4(1.0f), {2, 2, 2}, {0, 1, 0, 1});
    r.begin_frame(1280, 720);
    r.draw_scene(cam, Lighting{}, {});
    r.draw_lines(cam, lines, false);
    r.end_frame();
    const Bitmap img = r.read_pixels();
    const auto green = [](glm::vec3 c) { return c.g > 0.5f; };
    EXPECT_EQ(count(img, {630, 350, 20, 20}, green), 0) << "the middle stays empty";
    // Halfway up the front right edge. The 5x5 search around it allows for rounding in the
    // projection and for where the line's pixels fall.
    const glm::ivec2 edge = project(cam, {1, 0, 1});
    EXPECT_GT(count(img, {edge.x - 2, edge.y - 2, 5, 5}, green), 0) << "front right edge";
    EXPECT_GT(count(img, {0, 0, 1280, 720}, green), 1500);
}

TEST_F(RendererTest, BadHandlesAndUploadsAreRefusedNotFatal) {
    Renderer& r = *renderer_;
    std::string error;
    MeshData broken = make_box({1, 1, 1});
    // Far beyond the box's vertices. The message has to name the position of the bad index, here
    // 4.
    broken.indices[4] = 1000;
    EXPECT_FALSE(r.upload_mesh(broken, &error));
    EXPECT_NE(error.find("index 4"), std::string::npos) << error;
    Bitmap short_image(8, 8);
    // 10 bytes cannot hold 8x8 pixels, so the upload has to compare the buffer with the stated
    // size before GL reads from it.
    short_image.pixels.resize(10);
    EXPECT_FALSE(r.upload_texture(short_image, true, &error));
    EXPECT_NE(error.find("bytes"), std::string::npos) << error;

    // A released handle stays dead even when its slot is reused by the next upload.
    const MeshHandle old_mesh = r.upload_mesh(make_box({1, 1, 1}));
    r.release_mesh(old_mesh);
    // Released twice on purpose: the second call must do no harm, either now or to the mesh
    // uploaded next.
    r.release_mesh(old_mesh);
    const MeshHandle new_mesh = r.upload_mesh(make_box({1, 1, 1}));
    EXPECT_NE(old_mesh, new_mesh);
    const TextureHandle old_tex = r.upload_texture(make_solid({1, 1, 1, 1}));
    r.release_texture(old_tex);

    DrawItem items[3];
    items[0].mesh = old_mesh;
    items[1].mesh = new_mesh;
    items[2].mesh = new_mesh;
    // A live mesh with a dead texture is expected to be skipped whole, not drawn untextured.
    items[2].material.texture = old_tex;
    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    r.begin_frame(1280, 720);
    r.draw_scene(cam, Lighting{}, items);
    r.draw_image({0, 0, 10, 10}, old_tex, {1, 1, 1, 1});
    r.end_frame();
    EXPECT_EQ(r.stats().items_drawn, 1);
    // The item with the dead mesh, the item with the dead texture, and the draw_image call, which
    // counts here as well.
    EXPECT_EQ(r.stats().items_skipped, 3);
    r.release_mesh(new_mesh);

    EXPECT_EQ(r.load_font("/no/font.ttf", &error), FontHandle{});
    EXPECT_NE(error.find("/no/font.ttf"), std::string::npos);
}

TEST_F(RendererTest, ShadersCompileForPhonesToo) {
    // Mesa accepts "#version 300 es" in a desktop context, so the GLES path is checked in both
    // builds; an ES context has no desktop GLSL at all.
    std::vector<shaders::Dialect> dialects = {shaders::Dialect::gles_300};
    // Asks about the current context, so the suite's window must already exist.
    if (epoxy_is_desktop_gl()) dialects.push_back(shaders::Dialect::desktop_330);
    for (auto dialect : dialects) {
        for (const shaders::Source* s :
             {&shaders::kDepth, &shaders::kLines, &shaders::kEdgeFilter}) {
            GlProgram program;
            std::string error;
            EXPECT_TRUE(program.build(shaders::preamble(dialect), *s, &error)) << error;
        }
        for (int mode = 0; mode < shaders::kCanvasModes; ++mode) {
            GlProgram program;
            std::string error;
            // The dialect's text comes first because GLSL allows only comments and white space
            // ahead of a #version line.
            const std::string preamble = shaders::preamble(dialect) +
                                         shaders::canvas_defines(shaders::CanvasMode(mode));
            EXPECT_TRUE(program.build(preamble, shaders::kCanvas, &error)) << mode << ": " << error;
        }
        // Builds each variant by its index, from 0 to kCount - 1, so a combination that no other
        // test draws is compiled as well.
        for (int i = 0; i < SceneVariant::kCount; ++i) {
            GlProgram program;
            std::string error;
            const std::string preamble =
                shaders::preamble(dialect) + SceneVariant::from_index(i).defines();
            EXPECT_TRUE(program.build(preamble, shaders::kScene, &error)) << i << ": " << error;
        }
    }
}

// Each lamp lights the ground under it, whichever shader the number of lamps picks.
TEST_F(RendererTest, EveryLampOnLightsItsGround) {
    Renderer& r = *renderer_;
    const MeshHandle ground = r.upload_mesh(make_plane({40, 40}));
    DrawItem item;
    item.mesh = ground;
    item.material.colour = {0.8f, 0.8f, 0.8f, 1.0f};
    CameraView cam;
    // The camera looks straight down, so the usual +Y up vector would be parallel to the view and
    // lookAt could not form a basis; -Z is used instead.
    cam.view = glm::lookAt(glm::vec3(0, 20, 0), glm::vec3(0), glm::vec3(0, 0, -1));
    cam.ortho_height = 20.0f;
    Lighting light;
    light.sun.intensity = 0.0f;
    // With the sun at 0 this is the only light away from the lamps: 0.8 * 0.05 = 0.04, below the
    // 0.1 that counts as dark.
    light.ambient = glm::vec3(0.05f);
    constexpr int kLamps = 8;
    for (int i = 0; i < kLamps; ++i) {
        // The lamps stand 4 apart, from x -14 to x 14, at height 1. A lit lamp must not reach the
        // ground under its neighbour, or the dark check there would fail.
        light.point_lights.push_back(
            PointLight{{-14.0f + 4.0f * i, 1.0f, 0.0f}, glm::vec3(1.0f), 1.9f, 1.0f, true});
    }
    for (int on : {0, 1, 2, 3, 8}) {
        SCOPED_TRACE(std::to_string(on) + " lamps on");
        // Lights the first few and leaves the rest in the list. With 3 on, lamps 0 to 2 must light
        // their ground and lamps 3 to 7 must not.
        for (int i = 0; i < kLamps; ++i) light.point_lights[i].enabled = i < on;
        r.begin_frame(1280, 720);
        r.draw_scene(cam, light, std::span(&item, 1));
        r.end_frame();
        const Bitmap img = r.read_pixels();
        for (int i = 0; i < kLamps; ++i) {
            // Multiplying by (1, 0, 1) sets the height to 0, which gives the ground point straight
            // below the lamp.
            const float g = rgb(img, project(cam, light.point_lights[i].position * glm::vec3(1, 0, 1))).g;
            if (i < on) {
                EXPECT_GT(g, 0.3f) << "lamp " << i;
            } else {
                EXPECT_LT(g, 0.1f) << "lamp " << i;
            }
        }
    }
    r.release_mesh(ground);
}

// A scaled-down 3D pass still fills the window, and the 2D over it is drawn at full resolution.
TEST_F(RendererTest, ScaledSceneFillsTheWindowUnderSharpText) {
    Renderer& r = *renderer_;
    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    const glm::vec3 sky(0.2f, 0.4f, 0.8f);
    cam.clear_colour = glm::vec4(sky, 1.0f);
    const DrawItem box[] = {unlit_box({0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1})};
    const auto frame = [&](float scale) {
        r.set_scene_scale(scale);
        r.begin_frame(1280, 720);
        r.draw_scene(cam, Lighting{}, box);
        r.draw_text("Parked 42", {60, 60}, 40.0f, {1, 1, 0, 1});
        r.end_frame();
        return r.read_pixels();
    };
    const Bitmap full = frame(1.0f);
    const Bitmap half = frame(0.5f);
    // The scale stays with the shared renderer, so it is put back for the tests that follow.
    r.set_scene_scale(1.0f);
    EXPECT_FLOAT_EQ(r.scene_scale(), 1.0f);
    ASSERT_EQ(half.width, 1280);
    // One pixel in from each corner. A half-size scene that was not stretched would miss at least
    // some of these.
    for (glm::ivec2 corner : {glm::ivec2(1, 1), glm::ivec2(1278, 1), glm::ivec2(1, 718),
                              glm::ivec2(1278, 718)}) {
        EXPECT_TRUE(near_colour(rgb(half, corner), sky, 0.02f)) << corner.x << "," << corner.y;
    }
    EXPECT_TRUE(near_colour(rgb(half, {640, 360}), {1, 0, 0}, 0.02f)) << "the box, centred";
    // The text's pixels are the very same at both scales.
    const glm::vec2 size = r.measure_text("Parked 42", 40.0f);
    // Exact comparison works because only flat sky lies behind the text, and that looks the same
    // at either scale.
    int differing = 0;
    for (int y = 60; y < 60 + static_cast<int>(size.y); ++y)
        for (int x = 60; x < 60 + static_cast<int>(size.x); ++x)
            differing += rgb(full, {x, y}) != rgb(half, {x, y}) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(RendererTest, SettingsAreCheckedAtCreation) {
    std::string error;
    RendererSettings settings;
    settings.shadow_map_size = 1000;
    EXPECT_EQ(Renderer::create(settings, &error), nullptr);
    EXPECT_NE(error.find("shadow_map_size"), std::string::npos) << error;
    // Back to the defaults, so the atlas size is the only bad value and the second message cannot
    // come from the shadow map check.
    settings = {};
    settings.glyph_atlas_size = 64;
    EXPECT_EQ(Renderer::create(settings, &error), nullptr);
    EXPECT_NE(error.find("glyph_atlas_size"), std::string::npos) << error;
}

TEST_F(RendererTest, SavePngNamesTheFileItCannotWrite) {
    std::string error;
    EXPECT_FALSE(save_png("/no/such/dir/shot.png", make_solid({1, 1, 1, 1}), &error));
    EXPECT_NE(error.find("/no/such/dir/shot.png"), std::string::npos) << error;
    // Here the picture is at fault and not the path, so the message has to say so.
    EXPECT_FALSE(save_png("/tmp/empty.png", Bitmap{}, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

// A 4:3 window: the reference canvas shrinks to 960x540 with bars above and below.
TEST(CanvasOnA4By3Window, MapsReferencePixelsIntoTheWindow) {
    std::string error;
    WindowSettings settings;
    settings.width = 960;
    settings.height = 720;
    settings.vsync = false;
    auto window = Window::create(settings, &error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = Renderer::create({}, &error);
    ASSERT_NE(renderer, nullptr) << error;
    const glm::ivec2 size = window->drawable_size();
    ASSERT_EQ(size, glm::ivec2(960, 720));

    renderer->begin_frame(size.x, size.y);
    const CanvasMapping& m = renderer->canvas();
    // The smaller of 960 / 1280 = 0.75 and 720 / 720 = 1. The canvas is then 540 high, which
    // leaves 180 rows, 90 for each bar.
    EXPECT_FLOAT_EQ(m.scale(), 0.75f);
    // The bar is taken off before scaling back: x is 480 / 0.75 = 640 and y is (360 - 90) / 0.75 =
    // 360.
    EXPECT_EQ(m.to_reference({480, 360}), glm::vec2(640, 360));
    EXPECT_EQ(m.to_reference({0, 90}), glm::vec2(0, 0));
    renderer->fill_rect({0, 0, 1280, 720}, {1, 1, 1, 1});
    // In the window this covers x 952.5 to 960 and y 622.5 to 630, so (955, 626) is red and (945,
    // 626), just left of it, is still white.
    renderer->fill_rect({1270, 710, 10, 10}, {1, 0, 0, 1});
    renderer->end_frame();
    const Bitmap img = renderer->read_pixels();
    ASSERT_EQ(img.width, 960);
    EXPECT_TRUE(near_colour(rgb(img, {480, 45}), {0, 0, 0}, 0.01f)) << "bar above";
    EXPECT_TRUE(near_colour(rgb(img, {480, 675}), {0, 0, 0}, 0.01f)) << "bar below";
    EXPECT_TRUE(near_colour(rgb(img, {2, 100}), {1, 1, 1}, 0.01f)) << "no bar at the sides";
    EXPECT_TRUE(near_colour(rgb(img, {955, 626}), {1, 0, 0}, 0.01f)) << "reference corner";
    EXPECT_TRUE(near_colour(rgb(img, {945, 626}), {1, 1, 1}, 0.01f));
    renderer.reset();  // before its context goes
}

}  // namespace
}  // namespace qv
