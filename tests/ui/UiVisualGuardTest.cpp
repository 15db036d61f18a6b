/*
 * Pins down the look rules of the UI guard: accent colours, the nine-slice border multiplier, the
 * generated sprites, and the clean-up of an image's scale and type. The colour, multiplier and
 * generated-sprite tests call static functions and need no application. The image tests run on the
 * shared fixture with a pixel canvas. Generated sprites are cached, so tests compare them by
 * pointer.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "data/SpriteRegistrySO.h"
#include "data/SpriteEntry.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

using G = UiVisualGuard;

// Pixels are stored row by row, four bytes each with alpha last. In a 64-wide texture (1, 31) is
// byte (31 * 64 + 1) * 4 + 3 = 7943. The coordinates must lie inside the texture.
uint8_t AlphaAt(const engine::Sprite& sprite, int x, int y) {
    const auto& px = sprite.texture()->Pixels();
    return px[(static_cast<size_t>(y) * static_cast<size_t>(sprite.texture()->Width()) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(UiVisualGuardPaletteTest, SchoolAccentsAndFallback) {
    EXPECT_EQ(G::GetSchoolAccentColor(MagicSchool::Fire), G::PalettePyro);
    EXPECT_EQ(G::GetSchoolAccentColor(MagicSchool::Ice), G::PaletteCryo);
    EXPECT_EQ(G::GetSchoolAccentColor(MagicSchool::Death), G::PaletteSpirit);
    EXPECT_EQ(G::GetSchoolAccentColor(MagicSchool::Passive), G::PaletteTalentGold);
    EXPECT_EQ(G::GetSchoolAccentColor(MagicSchool::None), G::PaletteWarmGold);
    // A value that matches none of the schools above falls back to the same gold as None.
    EXPECT_EQ(G::GetSchoolAccentColor(static_cast<MagicSchool>(9)), G::PaletteWarmGold);
    EXPECT_EQ(G::PaletteSlateBg, engine::Color(0.086f, 0.125f, 0.22f, 0.92f));
}

// The multiplier shrinks borders that would crowd a panel: the two borders' sum over 0.44 of the
// width or 0.46 of the height, the larger winning, held between 1 and 16. For the 200 by 80 panel
// the width gives 200 / 88 = 2.27 and the height 200 / 36.8 = 5.43. A 1 by 1 rectangle counts as
// unsized, where the sprite's size decides instead: 128 gives 1, 256 gives 2.2.
TEST(UiVisualGuardPpuTest, AdaptiveMultiplierTable) {
    const engine::SpriteBorder plaque{16, 16, 16, 16};
    const engine::SpriteBorder heavy{100, 100, 100, 100};
    struct Case {
        engine::Vec2 rect, sprite;
        engine::SpriteBorder border;
        float want;
    } cases[] = {
        {{300, 100}, {64, 64}, plaque, 1.f},            // sprite smaller than the panel
        {{40, 40}, {64, 64}, plaque, 32.f / (0.44f * 40.f)},  // side borders fill 44 % exactly
        {{0, 0}, {256, 256}, plaque, 2.2f},             // unsized rectangle, large sprite
        {{0, 0}, {128, 128}, plaque, 1.f},
        {{200, 80}, {512, 512}, heavy, 200.f / (0.46f * 80.f)},  // height rule: 5.43
        {{64, 64}, {64, 64}, {}, 1.f},                  // no border
        {{1, 1}, {5000, 5000}, plaque, 2.2f},
        {{2, 2}, {4096, 4096}, heavy, 16.f},            // capped
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(G::ComputeAdaptivePpuMultiplier(cases[i].rect, cases[i].sprite, cases[i].border), cases[i].want, 1e-3f)
            << "case " << i;
    // Literal results, so a slip in the table's own formulas would show.
    EXPECT_NEAR(G::ComputeAdaptivePpuMultiplier({40, 40}, {64, 64}, plaque), 1.818f, 1e-3f);
    EXPECT_NEAR(G::ComputeAdaptivePpuMultiplier({200, 80}, {512, 512}, heavy), 5.43f, 5e-3f);
}

TEST(UiVisualGuardSpritesTest, SoftGlowCentreAndCornersAndSameObjectTwice) {
    auto glow = G::GetOrCreateSoftGlowSprite();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow, G::GetOrCreateSoftGlowSprite());
    EXPECT_EQ(glow->texture()->Width(), 96);
    EXPECT_EQ(glow->texture()->Name(), "UiGuard_SoftGlow");
    EXPECT_EQ(glow->name, "UiGuard_SoftGlowSprite");
    // With an even width of 96 the centre falls between pixels 47 and 48, so these four are
    // equally far from it and must match.
    for (auto [x, y] : {std::pair{47, 47}, {48, 47}, {47, 48}, {48, 48}}) EXPECT_EQ(AlphaAt(*glow, x, y), 248);
    for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}}) EXPECT_EQ(AlphaAt(*glow, x, y), 0);
    const auto& px = glow->texture()->Pixels();
    EXPECT_EQ(px[0], 255);  // white everywhere
    EXPECT_EQ(glow->pivot(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(glow->pixelsPerUnit(), 1.f);
    EXPECT_TRUE(glow->border().IsZero());
    G::ResetStaticState();
    // The local pointer still holds the old sprite, so the new one cannot reuse its address and
    // the comparison is reliable.
    EXPECT_NE(glow, G::GetOrCreateSoftGlowSprite());
}

TEST(UiVisualGuardSpritesTest, RingBandAndPlaqueShapeAndBorder) {
    auto ring = G::GetOrCreateRingSprite();
    EXPECT_EQ(ring, G::GetOrCreateRingSprite());
    EXPECT_EQ(ring->texture()->Name(), "UiGuard_CrispRing");
    EXPECT_EQ(AlphaAt(*ring, 47, 47), 0);              // hole
    EXPECT_EQ(AlphaAt(*ring, 47 + 43, 47), 255);       // r = 43.5: inside the band
    EXPECT_EQ(AlphaAt(*ring, 0, 0), 0);
    // Asked of the function directly, because a stored byte moves in steps of about 0.004, coarser
    // than this tolerance.
    EXPECT_NEAR(G::RingAlpha(88, 47), 0.753f, 0.002f);  // r = 40.5: soft inner edge
    auto plaque = G::GetOrCreateRoundedPlaqueSprite();
    EXPECT_EQ(plaque, G::GetOrCreateRoundedPlaqueSprite());
    EXPECT_EQ(plaque->texture()->Width(), 64);
    EXPECT_EQ(plaque->name, "UiGuard_RoundedPlaqueSprite");
    EXPECT_EQ(plaque->border(), (engine::SpriteBorder{16, 16, 16, 16}));
    EXPECT_EQ(AlphaAt(*plaque, 31, 31), 255);
    EXPECT_EQ(AlphaAt(*plaque, 0, 0), 0);               // rounded corner
    // Row 31 is clear of the rounded corners, so only x matters here: alpha climbs 0, 128, 255
    // over the first three pixels.
    EXPECT_EQ(AlphaAt(*plaque, 2, 31), 255);
    EXPECT_EQ(AlphaAt(*plaque, 1, 31), 128);            // on the edge: 127.5 rounds half to even
    EXPECT_EQ(AlphaAt(*plaque, 0, 31), 0);
}

class UiVisualGuardImageTest : public test::GameUiTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it clears the statics and starts the application
        // before the canvas is made.
        GameUiTest::SetUp();
        canvas = PixelCanvas();
    }
    engine::Image* MakeImage(float w, float h) {
        engine::RectTransform* rt = test::Box(canvas->rectTransform(), 0, 0, w, h, "Image");
        return rt->GetGameObject()->AddComponent<engine::Image>();
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(UiVisualGuardImageTest, AspectSafeResetsScaleAndOnlyPreservesSimpleImages) {
    engine::Image* simple = MakeImage(50, 50);
    simple->GetTransform()->SetLocalScale({-2.f, 3.f, 1.f});
    // The two flags say whether a negative x or y scale may survive as -1. Here x may, so (-2, 3)
    // becomes (-1, 1); with both flags false, as for the sliced image below, (-2, -3) becomes (1,
    // 1).
    G::EnforceAspectSafe(simple, true, false);
    EXPECT_TRUE(simple->preserveAspect);
    EXPECT_EQ(simple->GetTransform()->LocalScale(), engine::Vec3(-1.f, 1.f, 1.f));
    engine::Image* sliced = MakeImage(50, 50);
    sliced->type = engine::Image::Type::Sliced;
    sliced->GetTransform()->SetLocalScale({-2.f, -3.f, 1.f});
    G::EnforceAspectSafe(sliced, false, false);
    EXPECT_FALSE(sliced->preserveAspect);
    EXPECT_EQ(sliced->GetTransform()->LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
    G::EnforceUniformScale(sliced->GetTransform(), true, true);
    sliced->GetTransform()->SetLocalScale({-2.f, -3.f, 1.f});
    G::EnforceUniformScale(sliced->GetTransform(), true, true);
    EXPECT_EQ(sliced->GetTransform()->LocalScale(), engine::Vec3(-1.f, -1.f, 1.f));
    // Nothing to expect here: the check is that a null image is let through.
    G::EnforceAspectSafe(nullptr, true, true);
}

TEST_F(UiVisualGuardImageTest, SlicedPanelUsesTheImageRectangle) {
    engine::Image* panel = MakeImage(40, 40);
    panel->GetTransform()->SetLocalScale({2.f, 2.f, 1.f});
    // The multiplier comes from the 40-unit rectangle, not from its doubled scale: with 80 units
    // 32 / (0.44 * 80) = 0.91 would have been raised to 1.
    G::EnforceSlicedPanel(panel, G::GetOrCreateRoundedPlaqueSprite());
    EXPECT_EQ(panel->type, engine::Image::Type::Sliced);
    EXPECT_TRUE(panel->fillCenter);
    EXPECT_NEAR(panel->pixelsPerUnitMultiplier, 1.818f, 1e-3f);
    EXPECT_EQ(panel->GetTransform()->LocalScale(), engine::Vec3(1.f, 1.f, 1.f));
    // An unbordered sprite is assigned but keeps the image type.
    engine::Image* plain = MakeImage(40, 40);
    G::EnforceSlicedPanel(plain, G::GetOrCreateSoftGlowSprite());
    EXPECT_EQ(plain->type, engine::Image::Type::Simple);
    EXPECT_EQ(plain->sprite, G::GetOrCreateSoftGlowSprite());
    EXPECT_FLOAT_EQ(G::ComputeAdaptivePpuMultiplier(plain), 1.f);
    EXPECT_FLOAT_EQ(G::ComputeAdaptivePpuMultiplier(nullptr), 1.f);
}

TEST_F(UiVisualGuardImageTest, TryResolveSpriteTakesTheFirstKeyTheCatalogHolds) {
    SpriteRegistrySO registry;
    auto entry = std::make_shared<SpriteEntry>();
    entry->name = "held";
    auto image = std::make_shared<SpriteImage>();
    image->assetPath = "Art/held.png";
    entry->sprite = image;
    registry.sprites.push_back(entry);
    auto drawn = test::BlankSprite(8, 8, {}, "held");
    UiSpriteResolver::SetLoader([&](const SpriteImage& img) { return img.assetPath == "Art/held.png" ? drawn : nullptr; });
    // Keys are tried in order; the empty one and the unknown one are passed over without ending
    // the search.
    EXPECT_EQ(G::TryResolveSprite(&registry, {"", "missing", "held"}), drawn);
    EXPECT_EQ(G::TryResolveSprite(&registry, {"missing"}), nullptr);
    EXPECT_EQ(G::TryResolveSprite(nullptr, {"held"}), nullptr);
}

}  // namespace
}  // namespace gv
