/*
 * These tests pin down a popup that shows an orb gain as signed text beside an icon, rises, fades
 * and then ends. Two tests check its scale and text rules without a scene. The others build it on
 * a game object, turn automatic stepping off, call Play and then drive it with StepTick, which
 * returns false on the step that ends it. Ending either switches the visuals off for a replay or
 * queues the object for destruction, depending on destroyOnComplete.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "VfxEffectTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "vfx/AddOrbFloatingTextVFX.h"

namespace gv::test {
namespace {

using Popup = AddOrbFloatingTextVFX;

// The scale eases out from 0.55 to 1.24 over 8 ticks and then falls in a straight line to 1 over 6
// more. At tick 4, half the time is left, so the gain is 0.69 * (1 - 0.5 * 0.5); at tick 11 the
// fall is half done, 1.24 - 0.12 = 1.12.
TEST(OrbPopupRulesTest, PopsInOvershootsAndSettles) {
    struct Row {
        int ticks;
        float scale;
    };
    for (const Row& r : {Row{0, 0.55f}, Row{4, 0.55f + 0.69f * 0.75f}, Row{7, 0.55f + 0.69f * (1.f - 1.f / 64.f)},
                         Row{8, 1.24f}, Row{11, 1.12f}, Row{13, 1.04f}, Row{14, 1.f}, Row{60, 1.f}})
        EXPECT_FLOAT_EQ(Popup::PopScale(r.ticks), r.scale) << r.ticks;
}

TEST(OrbPopupRulesTest, GainsShowAPlusSign) {
    struct Row {
        int amount;
        const char* text;
    };
    // The old content and the reuse of one string across rows show that FormatAmount replaces the
    // text instead of appending to it.
    std::string s = "stale";
    for (const Row& r : {Row{5, "+5"}, Row{1, "+1"}, Row{0, "0"}, Row{-3, "-3"}, Row{INT_MAX, "+2147483647"},
                         Row{INT_MIN, "-2147483648"}}) {
        Popup::FormatAmount(r.amount, s);
        EXPECT_EQ(s, r.text);
    }
}

class OrbPopupTest : public VfxEffectTest {
protected:
    // The component goes onto an inactive object, so its icon and sprite are already set when
    // SetActive(true) wakes it.
    Popup* MakeWithIcon(float spriteW, float spriteH) {
        engine::GameObject* go = engine::GameObject::Create("OrbPopup");
        auto* icon = engine::GameObject::Create("Icon", go)->AddComponent<engine::SpriteRenderer>();
        // The template's settings are in place before the component wakes.
        go->SetActive(false);
        auto* fx = go->AddComponent<Popup>();
        fx->orbIconRenderer = icon;
        fx->orbGainSprite = engine::Sprite::Create(engine::Texture::White(), {0.f, 0.f, spriteW, spriteH});
        go->SetActive(true);
        fx->SetAutoStep(false);
        return fx;
    }
};

TEST_F(OrbPopupTest, RisesFadesAndEndsOnTheSixtyFirstStep) {
    Popup* fx = MakeWithIcon(32.f, 16.f);
    fx->destroyOnComplete = false;
    engine::SpriteRenderer* icon = fx->orbIconRenderer.Get();
    ASSERT_NE(fx->plusLabel.Get(), nullptr);  // made at run time when the template has none
    engine::TextMesh* label = fx->plusLabel.Get();
    EXPECT_EQ(label->GetGameObject()->Name(), "PlusLabel");
    EXPECT_EQ(label->anchor, engine::TextAnchor::MiddleRight);
    EXPECT_EQ(label->sortingOrder, 33);
    EXPECT_EQ(icon->sortingOrder, 32);
    // The icon is 64 units wide and centred at 40, so it starts at x = 8, while the right-anchored
    // text ends at x = -8. Longer numbers therefore grow away from the icon.
    EXPECT_EQ(icon->GetTransform()->LocalPosition().x, 40.f);
    EXPECT_FLOAT_EQ(icon->GetTransform()->LocalScale().x, 2.f);  // 64 pixels on the larger side
    EXPECT_EQ(label->GetTransform()->LocalPosition().x, -8.f);

    int done = 0;
    fx->Play({200.f, 300.f}, 5, [&](Popup* p) {
        ++done;
        EXPECT_EQ(p, fx);
    });
    EXPECT_EQ(label->text, "+5");
    EXPECT_TRUE(icon->Enabled());
    EXPECT_FLOAT_EQ(fx->GetTransform()->LocalScale().x, 0.55f);
    EXPECT_FLOAT_EQ(label->color.a, 1.f);
    // Starts at 1 because the step that returns false ends the loop without running its body.
    int steps = 1;
    while (fx->StepTick()) {
        ++steps;
        const float a = fx->Alpha();
        EXPECT_FLOAT_EQ(icon->color.a, a);
        EXPECT_FLOAT_EQ(label->color.a, a);
        EXPECT_FLOAT_EQ(label->color.g, 0.88f);
        EXPECT_NEAR(fx->GetTransform()->Position().y, 300.f + 1.6f * static_cast<float>(fx->ElapsedTicks()), 1e-3f);
        if (fx->ElapsedTicks() == 8) {
            EXPECT_FLOAT_EQ(fx->GetTransform()->LocalScale().x, 1.24f);
        }
        if (fx->ElapsedTicks() >= 14) {
            EXPECT_FLOAT_EQ(fx->GetTransform()->LocalScale().x, 1.f);
        }
    }
    // The alpha steps down by 1/60 in single precision: it first reaches 0 on the 61st step.
    EXPECT_EQ(steps, 61);
    // The ending step still moves the popup: 61 * 1.6 = 97.6.
    EXPECT_NEAR(fx->GetTransform()->Position().y, 300.f + 97.6f, 1e-3f);
    EXPECT_FLOAT_EQ(fx->Alpha(), 0.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(icon->Enabled());
    EXPECT_FALSE(label->GetGameObject()->ActiveSelf());
    // Stepping a finished popup does nothing, so the callback has still run just once.
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(done, 1);
    // Played again, the same popup shows the new count.
    fx->Play({0.f, 0.f}, 0);
    EXPECT_EQ(label->text, "0");
    EXPECT_TRUE(label->GetGameObject()->ActiveSelf());
    EXPECT_EQ(fx->ElapsedTicks(), 0);
}

TEST_F(OrbPopupTest, FlashesACyanLight) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    Popup* fx = MakeWithIcon(64.f, 64.f);
    // The count is compared with its value before Play, so lights that already exist do not
    // matter.
    const int before = lights->GetActivePointLightCount();
    fx->Play({10.f, 20.f}, 2);
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
}

TEST_F(OrbPopupTest, DestroysItselfByDefault) {
    Popup* fx = MakeEffect<Popup>("OrbPopup");
    fx->SetAutoStep(false);
    engine::Ref<engine::GameObject> ref = fx->GetGameObject();
    fx->Play({0.f, 0.f}, 1);
    while (fx->StepTick()) {
    }
    // Destruction is deferred, so the reference is tested after the queue is flushed. The raw
    // pointer must not be used from here on.
    engine::DestroyQueue::Flush();
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace gv::test
