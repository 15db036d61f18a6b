/*
 * Checks how the aura behind a lich is sized, sorted, tinted and stepped. The scale rules are
 * called directly; the other tests share a fixture that puts the buff on a child object of a lich.
 * A test that needs sprites sets the frames first, then configures tier, owner height and sorting
 * order, then sets the spell power. Results are read from the renderer, the transforms, the sheet
 * animator and the rune ring. The ring is a child of the aura, so its local values are multiplied
 * by the aura's scale in the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VfxEffectTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/LichPowerBuffVFX.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

using Buff = LichPowerBuffVFX;

// All frames use the white texture, because these tests depend on the rectangle's size and the
// frame count, not on the picture.
std::vector<std::shared_ptr<engine::Sprite>> Frames(int count, float w, float h) {
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(engine::Sprite::Create(engine::Texture::White(), {0.f, 0.f, w, h}));
    return frames;
}

TEST(LichBuffRulesTest, TierScaleAndFit) {
    struct Row {
        int tier;
        float scale;
    };
    // Tiers outside 1 to 3 get scale 1 here, so tier 4 gives 1, not 1.65. ConfigureForLich clamps
    // the tier first, which is why its tier 7 ends at 1.65.
    for (const Row& r : {Row{1, 1.f}, Row{2, 1.35f}, Row{3, 1.65f}, Row{0, 1.f}, Row{4, 1.f}, Row{-1, 1.f}})
        EXPECT_FLOAT_EQ(Buff::GetTierScale(r.tier), r.scale) << r.tier;
    // A 32 x 128 sprite at tier 3: min(1.65 x 64 / 32, 1.65 x 128 / 128).
    EXPECT_FLOAT_EQ(Buff::FitScale(3, 32.f, 128.f), 1.65f);
    // At tier 1 the width decides for a square sprite: min(64 / 96, 128 / 96) = 0.667.
    EXPECT_FLOAT_EQ(Buff::FitScale(1, 96.f, 96.f), 64.f / 96.f);
    // A sprite without width yields 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Buff::FitScale(1, 0.f, 96.f), 0.f);
}

class LichBuffTest : public VfxEffectTest {
protected:
    // The base fixture is set up before any object is created. The sprite renderer goes on ahead
    // of the buff, and the tests read the buff's sorting, visibility and tint back from that same
    // renderer.
    void SetUp() override {
        VfxEffectTest::SetUp();
        lich = engine::GameObject::Create("Lich");
        engine::GameObject* go = engine::GameObject::Create("LichPowerBuff", lich);
        renderer = go->AddComponent<engine::SpriteRenderer>();
        buff = go->AddComponent<Buff>();
    }
    engine::GameObject* lich = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    Buff* buff = nullptr;
};

TEST_F(LichBuffTest, CreatedHiddenWithAnAnimatorAndItsRing) {
    ASSERT_NE(buff->sheetAnimator.Get(), nullptr);
    EXPECT_FALSE(buff->sheetAnimator->autoStepEachFrame);
    EXPECT_FALSE(buff->autoStepEachFrame);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(renderer->sortingLayerName(), "Entities");
    EXPECT_EQ(renderer->sortingOrder, -1);
    ArcaneRuneDecalVFX* ring = buff->OverdriveRuneRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetGameObject()->Name(), "SpiritOverdriveRuneRing");
    EXPECT_EQ(ring->GetGameObject()->Parent(), buff->GetGameObject());
    EXPECT_FALSE(ring->Renderer()->Enabled());
}

TEST_F(LichBuffTest, ConfigureClampsTierAndHeightAndSortsBehindTheLich) {
    buff->ConfigureForLich(0, 0.f, 100);
    EXPECT_EQ(buff->LichTier(), 1);
    EXPECT_FLOAT_EQ(buff->OwnerHeight(), 1.f);
    // The aura sorts one step below the order passed in (100 gives 99, 40 gives 39), which keeps
    // it behind the lich.
    EXPECT_EQ(renderer->sortingOrder, 99);
    EXPECT_EQ(buff->OverdriveRuneRing()->Renderer()->sortingOrder, 3);
    // No sprite: the aura's scale is the tier scale; the ring measures 56 pixels.
    EXPECT_FLOAT_EQ(buff->GetTransform()->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(buff->OverdriveRuneRing()->GetTransform()->LocalScale().x, 56.f);
    buff->ConfigureForLich(7, 80.f, 40);
    EXPECT_EQ(buff->LichTier(), 3);
    EXPECT_FLOAT_EQ(buff->GetTransform()->LocalScale().x, 1.65f);
    EXPECT_FLOAT_EQ(buff->GetTransform()->LocalPosition().y, 20.f);
    EXPECT_EQ(renderer->sortingOrder, 39);
}

TEST_F(LichBuffTest, AuraFitsItsBoxAndTheRingKeepsItsSize) {
    buff->SetFrames(Frames(8, 32.f, 128.f));
    buff->ConfigureForLich(3, 100.f, 10);
    buff->SetSpellPower(1.f);
    EXPECT_FLOAT_EQ(buff->GetTransform()->LocalScale().x, 1.65f);
    ArcaneRuneDecalVFX* ring = buff->OverdriveRuneRing();
    // 56 x 1.65 pixels across, 0.67 owner heights under the aura's origin, whatever the aura's scale.
    EXPECT_FLOAT_EQ(ring->GetTransform()->LocalScale().x, 56.f);
    // The local offset is divided by the aura's scale to cancel the parent's: -67 / 1.65 is about
    // -40.6, and times 1.65 that is -67 again in the world.
    EXPECT_FLOAT_EQ(ring->GetTransform()->LocalPosition().y, -0.67f * 100.f / 1.65f);
    EXPECT_NEAR(ring->GetTransform()->Position().y - buff->GetTransform()->Position().y, -67.f, 1e-3f);
    buff->SetFrames(Frames(8, 64.f, 64.f));
    buff->ConfigureForLich(1, 100.f, 10);
    EXPECT_FLOAT_EQ(buff->GetTransform()->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(ring->GetTransform()->LocalScale().x, 56.f);
}

TEST_F(LichBuffTest, PowerShowsTintsAndStepsTheAura) {
    buff->SetFrames(Frames(4, 64.f, 128.f));
    buff->ConfigureForLich(2, 90.f, 20);
    SpriteSheetAnimator* animator = buff->sheetAnimator.Get();
    ASSERT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->PlayMode(), SpriteSheetPlayMode::Loop);
    ArcaneRuneDecalVFX* ring = buff->OverdriveRuneRing();
    struct Row {
        float power, shown;
        bool visible;
    };
    // Power is clamped to 0..1, so 2 reads back as 1 and -1 as 0. The 0.0005 row keeps its value
    // but stays hidden: visibility has a small threshold above zero.
    for (const Row& r : {Row{0.f, 0.f, false}, Row{0.0005f, 0.0005f, false}, Row{0.5f, 0.5f, true},
                         Row{2.f, 1.f, true}, Row{-1.f, 0.f, false}}) {
        buff->SetSpellPower(r.power);
        EXPECT_FLOAT_EQ(buff->SpellPower(), r.shown);
        EXPECT_EQ(renderer->Enabled(), r.visible) << r.power;
        EXPECT_EQ(ring->Renderer()->Enabled(), r.visible) << r.power;  // 0.0005 x 0.95 is below 0.002
        EXPECT_FLOAT_EQ(renderer->color.a, r.shown);
        EXPECT_FLOAT_EQ(renderer->color.g, 0.96f);
        EXPECT_FLOAT_EQ(ring->DynamicAlpha(), r.shown);
    }
    // Steps only move the animation while the aura shows: 3 ticks a frame.
    buff->SetSpellPower(0.f);
    // Nine ticks would reach frame 3 if they counted, so index 0 shows that a hidden aura drops
    // them instead of saving them up.
    for (int i = 0; i < 9; ++i) buff->StepAnimationTick();
    EXPECT_EQ(animator->CurrentFrameIndex(), 0);
    buff->SetSpellPower(1.f);
    for (int i = 0; i < 9; ++i) buff->StepAnimationTick();
    // 9 ticks / 3 per frame = frame 3, the last of the four, so the loop has not wrapped yet.
    EXPECT_EQ(animator->CurrentFrameIndex(), 3);
    buff->SetAutoStep(true);
    EXPECT_TRUE(animator->autoStepEachFrame);
}

}  // namespace
}  // namespace gv::test
