/*
 * Checks the dialog frame in its two forms: one sliced sprite when usable art is found, or eight
 * separate border pieces placed by arithmetic when it is not. The static layout and colour
 * functions are tested on plain numbers first. The fixture then builds frames through
 * DialogFrameFactory, if needed after installing a sprite catalog, because the art is chosen while
 * the frame is built. Fades and the glow are driven by stepping frames with known lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "UiTestSupport.h"
#include "data/SpriteEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/Time.h"
#include "ui/DialogFrameFactory.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiSpriteResolver.h"

namespace gv {
namespace {

using F = NineSliceDialogFrame;

// Edge lengths are the frame size less 126, never below 0: 400 - 126 = 274 and 300 - 126 = 174.
// Corner offsets are half of the size less 64: (400 - 64) / 2 = 168. A 100 x 100 frame would have
// edges of -26, so they become 0 while the corners still sit at 18.
TEST(NineSliceLegacyLayoutTest, EdgeLengthsAndCornerPlaces) {
    struct Case {
        float w, h, lh, lv, mx, my;
    } cases[] = {
        {400, 300, 274, 174, 168, 118},
        {401, 300, 275, 174, 168, 118},  // 168.5 rounds half to even
        {403, 300, 277, 174, 170, 118},  // 169.5 rounds to 170
        {100, 100, 0, 0, 18, 18},        // smaller than two corners: no edges
        {400.5f, 300, 274, 174, 168, 118},
    };
    for (const Case& c : cases) {
        const F::LegacyLayout l = F::ComputeLegacyLayout(c.w, c.h);
        EXPECT_FLOAT_EQ(l.horizontalLength, c.lh) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.verticalLength, c.lv) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.mx, c.mx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.my, c.my) << c.w << "x" << c.h;
    }
}

TEST(NineSliceSchoolColourTest, InteriorAndGlowBySchool) {
    EXPECT_EQ(F::SchoolInteriorColor(1), F::ColorFire);
    EXPECT_EQ(F::SchoolInteriorColor(2), F::ColorIce);
    EXPECT_EQ(F::SchoolInteriorColor(3), F::ColorDeath);
    EXPECT_EQ(F::SchoolInteriorColor(4), F::ColorOther);
    // Numbers outside 1 to 4 fall back to the default interior on both sides of the range. For 0
    // the glow has alpha 0, which makes it invisible.
    EXPECT_EQ(F::SchoolInteriorColor(0), F::ColorDefault);
    EXPECT_EQ(F::SchoolInteriorColor(5), F::ColorDefault);
    EXPECT_EQ(F::SchoolGlowColor(1), UiVisualGuard::PalettePyro.WithAlpha(0.34f));
    EXPECT_EQ(F::SchoolGlowColor(3), UiVisualGuard::PaletteSpirit.WithAlpha(0.36f));
    EXPECT_EQ(F::SchoolGlowColor(0).a, 0.f);
}

class NineSliceDialogFrameTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas();
        dialog = engine::CreateUiObject("Dialog", canvas->rectTransform());
        dialog->Stretch();
    }
    F* Build(float w, float h) { return DialogFrameFactory::Build(dialog, w, h); }
    static engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) { return image->rectTransform(); }
    // A catalog whose images the resolver turns into sprites with these borders.
    void InstallCatalog(std::initializer_list<std::pair<const char*, engine::SpriteBorder>> entries) {
        // Gives each key an image path and a blank 128 x 128 sprite with the wanted border. Call
        // it before Build, since a frame built earlier has already chosen its art.
        for (const auto& [key, border] : entries) {
            auto entry = std::make_shared<SpriteEntry>();
            entry->name = key;
            auto image = std::make_shared<SpriteImage>();
            image->assetPath = std::string("Art/") + key + ".png";
            entry->sprite = image;
            registry.sprites.push_back(entry);
            drawn[image->assetPath] = test::BlankSprite(128, 128, border, key);
        }
        // The loader captures the fixture and returns null for a path it does not know. It may be
        // called only while the fixture is alive.
        UiSpriteResolver::SetLoader([this](const SpriteImage& img) { return drawn.count(img.assetPath) ? drawn[img.assetPath] : nullptr; });
        // The service is registered by address, so the registry member has to outlive its use by
        // the resolver.
        ServiceLocator::Register<SpriteRegistrySO>(&registry);
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* dialog = nullptr;
    SpriteRegistrySO registry;
    std::map<std::string, std::shared_ptr<engine::Sprite>> drawn;
};

TEST_F(NineSliceDialogFrameTest, WithoutArtTheLegacyPiecesArePlacedAroundTheCentre) {
    F* frame = Build(400, 300);
    EXPECT_FALSE(frame->IsUnified());
    EXPECT_FALSE(frame->slicedFrameImage->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(frame->interiorFill->Enabled());
    // The top edge sits at (300 - 64) / 2 = 118 above the centre.
    EXPECT_EQ(RectOf(frame->borderTop)->anchoredPosition(), engine::Vec2(0, 118));
    // The edge pieces are upright strips 64 thick with their length in y. The top and bottom ones
    // are turned by 90 degrees to lie flat, which is why the 274 is a height here.
    EXPECT_EQ(RectOf(frame->borderTop)->sizeDelta(), engine::Vec2(64, 274));
    EXPECT_FLOAT_EQ(RectOf(frame->borderTop)->LocalRotation(), -90.f);
    EXPECT_FLOAT_EQ(RectOf(frame->borderBottom)->LocalRotation(), 90.f);
    EXPECT_FLOAT_EQ(RectOf(frame->borderRight)->LocalRotation(), 180.f);
    EXPECT_EQ(RectOf(frame->borderLeft)->sizeDelta(), engine::Vec2(64, 174));
    EXPECT_EQ(RectOf(frame->borderLeft)->anchoredPosition(), engine::Vec2(-168, 0));
    EXPECT_EQ(RectOf(frame->cornerBL)->anchoredPosition(), engine::Vec2(-168, -118));
    EXPECT_EQ(RectOf(frame->cornerTR)->anchoredPosition(), engine::Vec2(168, 118));
    // The corners share one orientation and are mirrored by negative scale: top right flips both
    // axes, top left flips y and bottom right flips x.
    EXPECT_EQ(RectOf(frame->cornerTR)->LocalScale(), engine::Vec3(-1, -1, 1));
    EXPECT_EQ(RectOf(frame->cornerTL)->LocalScale(), engine::Vec3(1, -1, 1));
    EXPECT_EQ(RectOf(frame->cornerBR)->LocalScale(), engine::Vec3(-1, 1, 1));
    EXPECT_TRUE(frame->cornerBL->preserveAspect);
    // The interior and the content sit 8 inside the frame.
    EXPECT_EQ(RectOf(frame->interiorFill)->offsetMin(), engine::Vec2(8, 8));
    EXPECT_EQ(frame->ContentViewport()->offsetMax(), engine::Vec2(-8, -8));
    // A 401 wide frame rounds its corner offset half to even.
    frame->SetFrameSize(401, 300);
    EXPECT_EQ(frame->FrameRoot()->Size(), engine::Vec2(401, 300));
    EXPECT_EQ(RectOf(frame->borderTop)->sizeDelta(), engine::Vec2(64, 275));
    EXPECT_EQ(RectOf(frame->cornerBR)->anchoredPosition(), engine::Vec2(168, -118));
}

TEST_F(NineSliceDialogFrameTest, AFrameOfWidthZeroIsNotLaidOut) {
    F* frame = Build(400, 300);
    // A position no layout would produce serves as a marker. Laying out a 300 high frame would
    // move the piece back to (0, 118), so finding (5, 5) shows the layout was skipped.
    RectOf(frame->borderTop)->SetAnchoredPosition({5, 5});
    frame->SetFrameSize(0, 300);
    EXPECT_EQ(RectOf(frame->borderTop)->anchoredPosition(), engine::Vec2(5, 5));
}

TEST_F(NineSliceDialogFrameTest, CatalogWithOnlyABorderedDialogBorderGivesAUnifiedFrame) {
    // The preferred sprite is present but has no border, so it cannot be sliced. The search moves
    // on to dialog_border.
    InstallCatalog({{"dialog_frame_9slice", {}}, {"dialog_border", {20, 20, 20, 20}}});
    F* frame = Build(400, 300);
    ASSERT_TRUE(frame->IsUnified());
    EXPECT_EQ(frame->slicedFrameImage->sprite->name, "dialog_border");
    EXPECT_EQ(frame->slicedFrameImage->type, engine::Image::Type::Sliced);
    EXPECT_TRUE(frame->slicedFrameImage->GetGameObject()->ActiveSelf());
    // The frame image comes before the interior among the children. The interior's own image is
    // off in this form, and the separate pieces are deactivated.
    EXPECT_EQ(frame->slicedFrameImage->GetGameObject()->SiblingIndex(), 0);
    EXPECT_EQ(frame->interiorFill->GetGameObject()->SiblingIndex(), 1);
    EXPECT_FALSE(frame->interiorFill->Enabled());
    EXPECT_FALSE(frame->borderTop->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(frame->cornerTL->GetGameObject()->ActiveSelf());
}

TEST_F(NineSliceDialogFrameTest, ThePreferredFrameSpriteWinsAndNeitherMeansLegacy) {
    InstallCatalog({{"dialog_frame_9slice", {30, 30, 30, 30}}, {"dialog_border", {20, 20, 20, 20}}});
    EXPECT_EQ(Build(400, 300)->slicedFrameImage->sprite->name, "dialog_frame_9slice");
    registry.sprites.clear();
    // Lookups go through an index, so it is rebuilt after the list is emptied to make the old keys
    // disappear.
    registry.RebuildIndex();
    engine::RectTransform* other = engine::CreateUiObject("Other", canvas->rectTransform());
    F* legacy = DialogFrameFactory::Build(other, 400, 300);
    EXPECT_FALSE(legacy->IsUnified());
    EXPECT_TRUE(legacy->borderTop->GetGameObject()->ActiveSelf());
    // The generated plaque sprite stands in for missing art, which switches the frame to its
    // unified form and hides the separate pieces.
    DialogFrameFactory::UsePlaqueWhenNoFrameArt(legacy);
    EXPECT_TRUE(legacy->IsUnified());
    EXPECT_EQ(legacy->slicedFrameImage->sprite, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    EXPECT_FALSE(legacy->borderTop->GetGameObject()->ActiveSelf());
}

TEST_F(NineSliceDialogFrameTest, FadeInFollowsUnscaledTimeOrShowsAtOnce) {
    F* frame = Build(400, 300);
    // With this off, StartFadeIn(false) shows the frame at once. Passing true fades in regardless
    // of the setting.
    frame->playFadeInOnShow = false;
    frame->StartFadeIn(false);
    EXPECT_FLOAT_EQ(frame->CurrentAlpha(), 1.f);
    EXPECT_FALSE(frame->IsFading());
    frame->StartFadeIn(true);
    EXPECT_FLOAT_EQ(frame->CurrentAlpha(), 0.f);
    Frame(1, 0.25);
    // Alpha grows by the elapsed seconds, so 0.25 seconds give 0.25 and a whole fade takes one
    // second.
    EXPECT_FLOAT_EQ(frame->CurrentAlpha(), 0.25f);
    engine::Time::SetTimeScale(0.f);  // a paused battle does not stop dialogs
    // The limit on a single step is raised to 5 so the 2 second frame is not cut short. It covers
    // the remaining 0.75 seconds, and alpha stops at 1.
    engine::Time::SetMaximumDeltaTime(5.f);
    Frame(1, 2.0);
    EXPECT_FLOAT_EQ(frame->CurrentAlpha(), 1.f);
    EXPECT_FALSE(frame->IsFading());
    frame->SetAlpha(7.f);
    EXPECT_FLOAT_EQ(frame->CurrentAlpha(), 1.f);
}

TEST_F(NineSliceDialogFrameTest, SchoolColourTintsTheInteriorAndMakesAPulsingGlowOnce) {
    F* frame = Build(400, 300);
    frame->SetSchoolColor(1);
    EXPECT_EQ(frame->interiorFill->color, F::ColorFire);
    ASSERT_TRUE(frame->ambientGlowImage);
    engine::GameObject* glowObject = frame->interiorFill->GetGameObject()->FindChild("AmbientSchoolGlow");
    ASSERT_NE(glowObject, nullptr);
    EXPECT_EQ(frame->ambientGlowImage->sprite, UiVisualGuard::GetOrCreateSoftGlowSprite());
    EXPECT_FALSE(frame->ambientGlowImage->raycastTarget);
    Frame(1, 0.5);
    const float t = engine::Time::UnscaledTime();
    // The pulse factor runs between 0.85 - 0.15 = 0.7 and 1, so the alpha swings between 0.238 and
    // the school's own 0.34. The time is read after the frame, so it matches the value the frame
    // used.
    EXPECT_NEAR(frame->ambientGlowImage->color.a, 0.34f * (0.85f + 0.15f * std::sin(2.2f * t)), 1e-5f);
    // A number without a school switches the glow image off but keeps its object. Choosing school
    // 2 turns the same image back on, and the child count of 1 below shows that no second glow was
    // made.
    frame->SetSchoolColor(5);
    EXPECT_EQ(frame->interiorFill->color, F::ColorDefault);
    EXPECT_FALSE(frame->ambientGlowImage->Enabled());
    frame->SetSchoolColor(2);
    EXPECT_TRUE(frame->ambientGlowImage->Enabled());
    EXPECT_EQ(frame->interiorFill->GetGameObject()->ChildCount(), 1);
    // A negative alpha is held at 0.
    frame->SetInteriorAlpha(-1.f);
    EXPECT_EQ(frame->interiorFill->color.a, 0.f);
    frame->SetDimBackdropVisible(true);
    EXPECT_EQ(frame->DimBackdrop()->color, F::DimMaskColor);
    // Changing the dim alpha keeps the mask black and replaces its opacity alone.
    frame->SetDimBackdropAlpha(0.85f);
    EXPECT_EQ(frame->DimBackdrop()->color, engine::Color(0, 0, 0, 0.85f));
}

}  // namespace
}  // namespace gv
