/*
 * Asks for a renderer without making a window first and expects null and a message saying why.
 */
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"

namespace qv {
namespace {

TEST(RendererWithoutWindow, SaysSoInsteadOfCrashing) {
    std::string error;
    EXPECT_EQ(Renderer::create({}, &error), nullptr);
    EXPECT_NE(error.find("no current OpenGL context"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv
