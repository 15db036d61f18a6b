#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"

namespace engine::test {
namespace {

TEST(LineGradientTest, BlendsBetweenKeysAndHoldsPastTheEnds) {
    LineGradient g;
    EXPECT_FALSE(g.IsSet());
    g.colorKeys = {{{1.f, 0.f, 0.f, 1.f}, 0.2f}, {{0.f, 0.f, 1.f, 1.f}, 0.6f}};
    g.alphaKeys = {{1.f, 0.f}, {0.f, 1.f}};
    ASSERT_TRUE(g.IsSet());
    EXPECT_EQ(g.Evaluate(0.f), Color(1.f, 0.f, 0.f, 1.f));  // before the first colour key
    const Color mid = g.Evaluate(0.4f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.6f);
    const Color end = g.Evaluate(1.f);
    EXPECT_EQ(end.b, 1.f);  // past the last colour key
    EXPECT_FLOAT_EQ(end.a, 0.f);
    LineGradient alphaOnly;
    alphaOnly.alphaKeys = {{0.5f, 0.f}};
    EXPECT_EQ(alphaOnly.Evaluate(0.7f), Color(1.f, 1.f, 1.f, 0.5f));
}

}  // namespace
}  // namespace engine::test
