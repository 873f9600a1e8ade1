/*
 * Checks the mapping between a shader variant, its integer index and its preprocessor defines,
 * then the rule that picks a variant from a draw's properties. The first test walks the whole
 * index range, so the second can compare variants by value alone. Neither test draws anything.
 */
#include "platform/render/SceneVariant.h"

#include <gtest/gtest.h>

#include <set>

namespace qv {
namespace {

TEST(SceneVariant, EveryIndexNamesOneVariant) {
    // A set drops duplicates, so two variants that yield the same defines leave it smaller than
    // kCount.
    std::set<std::string> defines;
    for (int i = 0; i < SceneVariant::kCount; ++i) {
        const SceneVariant v = SceneVariant::from_index(i);
        EXPECT_EQ(v.index(), i);
        defines.insert(v.defines());
    }
    EXPECT_EQ(defines.size(), static_cast<std::size_t>(SceneVariant::kCount));
}

TEST(SceneVariant, ChoosesTheSmallestShaderThatShowsTheDraw) {
    struct Case {
        const char* name;
        bool unlit;
        float specular;
        bool shadows;
        int lamps;
        bool fog;
        // Positional: unlit, shadows, lamp class, specular, fog, textured, then sunlight at the
        // vertices. Fields left out keep their defaults, so an untextured row must spell out the
        // sixth.
        SceneVariant expected;
        // These two are inputs to choose(), apart from the like-named values inside expected; a
        // row setting flat_mesh must give textured first.
        bool textured = true;
        bool flat_mesh = false;
    };
    // One lamp gives kFewLights, while 3 and 20 both give kManyLights. A flat mesh gets vertex
    // sunlight only when lit, without lamps or specular.
    const Case cases[] = {
        {"plain lit", false, 0.0f, false, 0, false, {}},
        {"unlit drops sun, shadow, lamps and shine", true, 0.5f, true, 3, true,
         {true, false, 0, false, true}},
        {"one lamp: the few-lamp shader", false, 0.0f, true, 1, false,
         {false, true, SceneVariant::kFewLights, false, false}},
        {"three lamps need the many-lamp shader", false, 0.4f, false, 3, true,
         {false, false, SceneVariant::kManyLights, true, true}},
        {"more lamps than slots still fit the many shader", false, 0.0f, false, 20, false,
         {false, false, SceneVariant::kManyLights, false, false}},
        {"no texture: no texture read", false, 0.0f, true, 0, true,
         {false, true, 0, false, true, false}, false},
        {"unlit without a texture", true, 0.0f, false, 0, false,
         {true, false, 0, false, false, false}, false},
        {"flat ground in the sun: sunlight and fog at its vertices", false, 0.0f, true, 0, true,
         {false, true, 0, false, true, true, true}, true, true},
        {"flat ground under a lamp: every pixel", false, 0.0f, true, 1, true,
         {false, true, SceneVariant::kFewLights, false, true, true, false}, true, true},
        {"flat and shiny: every pixel", false, 0.3f, false, 0, false,
         {false, false, 0, true, false, true, false}, true, true},
        {"flat and unlit: unlit", true, 0.0f, false, 0, true,
         {true, false, 0, false, true, true, false}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneVariant::choose(c.unlit, c.specular, c.shadows, c.lamps, c.fog, c.textured,
                                       c.flat_mesh),
                  c.expected);
    }
}

}  // namespace
}  // namespace qv
