/*
 * Checks the blob shadow under a body in two layers. The plain tests call the binder's static
 * rules directly: the factors for a profile and the pixels of the generated ellipse. The fixture
 * tests attach one binder to a fresh owner object, feed it a profile and a body size through
 * Configure, then a height through SetHeightBob, and read the result back from the child's sprite
 * renderer. Configure sets the base width, offset and alpha that SetHeightBob then scales, so a
 * size change has to come before the bob that relies on it.
 */
#include <gtest/gtest.h>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "engine/render/SpriteRenderer.h"

namespace gv::test {
namespace {

// The factors are fractions of the body's size, not pixels; ConfigureGroundUnit below shows them
// multiplied out.
TEST(ContactShadowRules, ProfileTable) {
    struct Case {
        ContactShadowProfile profile;
        float width, offset, alpha;
    };
    const Case cases[] = {
        {ContactShadowProfile::GroundUnit, 0.72f, -0.42f, 0.46f},  {ContactShadowProfile::HeavyUnit, 0.80f, -0.43f, 0.52f},
        {ContactShadowProfile::FlyerUnit, 0.52f, -0.56f, 0.30f},   {ContactShadowProfile::LevitatingUnit, 0.60f, -0.46f, 0.36f},
        {ContactShadowProfile::TargetTower, 0.92f, -0.43f, 0.50f}, {ContactShadowProfile::Portal, 0.90f, -0.44f, 0.50f},
        {ContactShadowProfile::IceTower, 0.82f, -0.43f, 0.44f},    {ContactShadowProfile::Building, 0.82f, -0.41f, 0.42f},
        {ContactShadowProfile::HeroDure, 0.72f, -0.43f, 0.48f},
    };
    for (const auto& c : cases) {
        ContactShadowShape shape;
        ASSERT_TRUE(TryGetContactShadowShape(c.profile, shape));
        EXPECT_FLOAT_EQ(shape.widthFactor, c.width);
        EXPECT_FLOAT_EQ(shape.offsetYFactor, c.offset);
        EXPECT_FLOAT_EQ(shape.alpha, c.alpha);
    }
    // None and a value outside the enum both return false, so a caller has to test the result
    // before it uses the shape.
    ContactShadowShape shape;
    EXPECT_FALSE(TryGetContactShadowShape(ContactShadowProfile::None, shape));
    EXPECT_FALSE(TryGetContactShadowShape(static_cast<ContactShadowProfile>(42), shape));
}

// The texture is 128 by 64, so its middle falls between pixels: (63, 31) and (64, 32) both touch
// it and are both fully opaque. The columns then step outwards along row 31, where alpha falls
// from 246 at column 56 to 1 at column 0.
TEST(ContactShadowRules, ProceduralEllipse) {
    EXPECT_EQ(ContactShadowBinder::EllipseAlphaByte(63, 31), 255);
    EXPECT_EQ(ContactShadowBinder::EllipseAlphaByte(64, 32), 255);
    const int columns[] = {0, 8, 16, 24, 32, 40, 48, 56};
    const int alphas[] = {1, 30, 59, 93, 134, 178, 218, 246};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ContactShadowBinder::EllipseAlphaByte(columns[i], 31), alphas[i]) << columns[i];
    EXPECT_EQ(ContactShadowBinder::EllipseAlphaByte(0, 0), 0);
    EXPECT_EQ(ContactShadowBinder::EllipseAlphaByte(127, 63), 0);
    auto sprite = ContactShadowBinder::GetOrCreateEllipticalShadowSprite(nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "ContactShadowEllipseSprite");
    EXPECT_EQ(sprite->texture()->Name(), "RuntimeContactShadowEllipse_128x64");
    EXPECT_EQ(sprite->Size(), engine::Vec2(128.f, 64.f));
    // The sprite is shared: a second call hands back the same object instead of painting the
    // ellipse again.
    EXPECT_EQ(ContactShadowBinder::GetOrCreateEllipticalShadowSprite(nullptr), sprite);
    // Ties the texture to the formula: column 8 of row 31 holds the 30 that EllipseAlphaByte gave
    // above, so the pixels come from that function and are not shifted.
    EXPECT_EQ(sprite->texture()->GetPixel(8, 31).a * 255.f, 30.f);
}

class ContactShadowBinderTest : public CombatViewTest {
protected:
    // The base set-up resets the engine, so it has to run before the owner is created. A failed
    // ASSERT here also keeps the test body from running with a null binder.
    void SetUp() override {
        CombatViewTest::SetUp();
        owner = engine::GameObject::Create("Owner");
        binder = ContactShadowBinder::EnsureAttached(owner, nullptr, nullptr);
        ASSERT_NE(binder, nullptr);
    }
    // Local scale of the shadow child. The ellipse is 128 units wide, so multiplying x by 128
    // gives the drawn width.
    engine::Vec3 Scale() const { return binder->Renderer()->GetTransform()->LocalScale(); }
    engine::GameObject* owner = nullptr;
    ContactShadowBinder* binder = nullptr;
};

TEST_F(ContactShadowBinderTest, AttachMakesTheShadowChildOnce) {
    auto* child = owner->FindChild("ContactShadow");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(binder->Renderer(), child->GetComponent<engine::SpriteRenderer>());
    EXPECT_EQ(binder->Renderer()->sharedMaterial()->name, "RuntimeContactShadowUnlit");
    EXPECT_EQ(binder->Renderer()->sortingLayerName(), "GroundEffects");
    // Attaching again returns the existing binder and adds no second child, so callers may call it
    // repeatedly. A null owner gives null.
    EXPECT_EQ(ContactShadowBinder::EnsureAttached(owner, nullptr, nullptr), binder);
    EXPECT_EQ(owner->ChildCount(), 1);
    EXPECT_EQ(ContactShadowBinder::EnsureAttached(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ContactShadowBinderTest, ConfigureGroundUnit) {
    // For a 64 pixel body: width 0.72 x 64 = 46.08, offset -0.42 x 64 = -26.88, and scale 46.08 /
    // 128 = 0.36 on both axes, which keeps the ellipse's shape. The order is the given 100 less 2,
    // so 98.
    binder->Configure(ContactShadowProfile::GroundUnit, 64.f, 64.f, 100, nullptr);
    EXPECT_FLOAT_EQ(binder->baseWidthPx, 46.08f);
    EXPECT_FLOAT_EQ(binder->baseOffsetYPx, -26.88f);
    EXPECT_FLOAT_EQ(binder->baseAlpha, 0.46f);
    EXPECT_FLOAT_EQ(Scale().x, 0.36f);
    EXPECT_FLOAT_EQ(Scale().y, 0.36f);
    EXPECT_EQ(binder->Renderer()->GetTransform()->LocalPosition(), engine::Vec3(0.f, -26.88f, 0.f));
    EXPECT_EQ(binder->Renderer()->sortingOrder, 98);
    EXPECT_EQ(binder->Renderer()->sortingLayerName(), "GroundEffects");
    EXPECT_EQ(binder->Renderer()->color, ContactShadowBinder::ShadowTint.WithAlpha(0.46f));
    EXPECT_TRUE(binder->Renderer()->Enabled());
}

TEST_F(ContactShadowBinderTest, SmallBodiesHeightBobAndFloor) {
    // A body under 16 pixels counts as 16: width 0.72 x 16 = 11.52 and offset -0.42 x 16 = -6.72,
    // where 10 pixels would have given 7.2 and -4.2.
    binder->Configure(ContactShadowProfile::GroundUnit, 10.f, 10.f, 0, nullptr);
    EXPECT_FLOAT_EQ(binder->baseWidthPx, 11.52f);
    EXPECT_FLOAT_EQ(binder->baseOffsetYPx, -6.72f);
    // At full height the shadow shrinks to 0.78 of its base width: 11.52 x 0.78 = 8.9856, still
    // above the floor of 8 that the flyer below runs into.
    binder->SetHeightBob(1.f, 0.f);
    EXPECT_NEAR(Scale().x * 128.f, 8.9856f, 1e-4f);
    binder->Configure(ContactShadowProfile::FlyerUnit, 10.f, 10.f, 0, nullptr);  // 8.32 wide, 6.49 at height
    binder->SetHeightBob(1.f, 0.f);
    EXPECT_NEAR(Scale().x * 128.f, 8.f, 1e-4f);

    binder->Configure(ContactShadowProfile::GroundUnit, 64.f, 64.f, 0, nullptr);
    // The height is clamped to 0..1, so 1.7 acts as 1 (width x 0.78, alpha x 0.65) and -1 further
    // down acts as 0, which restores the base values. The second argument moves the shadow
    // sideways.
    binder->SetHeightBob(1.7f, 5.f);
    EXPECT_NEAR(Scale().x * 128.f, 46.08f * 0.78f, 1e-3f);
    EXPECT_NEAR(binder->Renderer()->color.a, 0.46f * 0.65f, 1e-5f);
    EXPECT_FLOAT_EQ(binder->Renderer()->GetTransform()->LocalPosition().x, 5.f);
    binder->SetHeightBob(-1.f, 0.f);
    EXPECT_NEAR(Scale().x * 128.f, 46.08f, 1e-3f);
    EXPECT_NEAR(binder->Renderer()->color.a, 0.46f, 1e-6f);
}

TEST_F(ContactShadowBinderTest, NoneHidesAndARealProfileShowsAgain) {
    binder->Configure(ContactShadowProfile::None, 64.f, 64.f, 0, nullptr);
    EXPECT_FALSE(binder->Renderer()->Enabled());
    // Applying the transform must not switch a None shadow back on; only configuring a real
    // profile does.
    binder->ApplyTransformAndTint(0.f);
    EXPECT_FALSE(binder->Renderer()->Enabled());
    binder->Configure(ContactShadowProfile::Building, 64.f, 64.f, 0, nullptr);
    EXPECT_TRUE(binder->Renderer()->Enabled());
    binder->ResetForPool();
    EXPECT_FALSE(binder->Renderer()->Enabled());
    EXPECT_FLOAT_EQ(binder->HeightBobFactor(), 0.f);
}

TEST_F(ContactShadowBinderTest, RegistryArtReplacesTheEllipse) {
    // With 0 frames AddEntry puts one image into the record's sprite field and leaves the frames
    // empty.
    SpriteRegistrySO art;
    AddEntry(art, "contact_shadow", 0);
    // The record's image has no file: the ellipse stands in.
    EXPECT_EQ(ContactShadowBinder::GetOrCreateEllipticalShadowSprite(&art),
              ContactShadowBinder::GetOrCreateEllipticalShadowSprite(nullptr));
}

}  // namespace
}  // namespace gv::test
