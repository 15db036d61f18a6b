/*
 * Checks the ink trail that follows a drawn rune, from the width and alpha rules to the mesh, the
 * fade and the choice of material. Points enter through BeginStroke and AddPoint and fill a ribbon
 * mesh of fixed size. EndStroke or TriggerFizzle starts a countdown of 20 steps, after which the
 * trail clears. Match feedback widens the ribbon and reaches the shader through the renderer's
 * property block, and a successful match also lights the stroke's centroid. The fixture turns
 * automatic stepping off, so a trail ages only when a test calls StepTick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using Ink = MotionInkTrailVFX;
using engine::Vec2;

TEST(InkTrailRulesTest, WidthTaperAndAlphaAlongTheStroke) {
    EXPECT_FLOAT_EQ(Ink::RibbonWidth(0.f), 11.f);
    // Full match confidence widens the ribbon by 35 %: 11 x 1.35 = 14.85.
    EXPECT_FLOAT_EQ(Ink::RibbonWidth(1.f), 14.85f);
    EXPECT_FLOAT_EQ(Ink::HalfWidthAt(11.f, 0.f), 11.f * 0.45f);
    // The half width grows from 4.95 at the tail, but the tip is narrowed again by 0.72: 11 x 1.15
    // x 0.72 = 9.108.
    EXPECT_NEAR(Ink::HalfWidthAt(11.f, 1.f), 11.f * 1.15f * 0.72f, 1e-5f);
    EXPECT_GT(Ink::HalfWidthAt(11.f, 0.85f), Ink::HalfWidthAt(11.f, 1.f));  // widest shortly before the tip
    // The tail has 0.42 of the given alpha while the third argument is true, and the tip has all
    // of it. With false the whole stroke is even. Results are capped at 1, as the input of 3
    // shows.
    EXPECT_FLOAT_EQ(Ink::VertexAlpha(1.f, 0.f, true), 0.42f);
    EXPECT_FLOAT_EQ(Ink::VertexAlpha(0.5f, 1.f, true), 0.5f);
    EXPECT_FLOAT_EQ(Ink::VertexAlpha(0.5f, 0.f, false), 0.5f);
    EXPECT_FLOAT_EQ(Ink::VertexAlpha(3.f, 0.f, false), 1.f);
}

class InkTrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        // The lighting manager keeps state outside the engine's reset, so it is reset separately
        // before and after each test; otherwise a light from one test could be counted in the
        // next.
        CombatLightingManager::ResetForTests();
        go = engine::GameObject::Create("InkTrail");
        ink = go->AddComponent<Ink>();
        ink->SetAutoStep(false);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    // This returns the renderer's live mesh. References taken from it follow later steps, which
    // the single point test uses to see its square grow.
    const engine::Mesh& Mesh() const { return *ink->Renderer()->mesh; }
    float BlockFloat(int id) const {
        engine::MaterialPropertyBlock block;
        ink->Renderer()->GetPropertyBlock(block);
        // The fallback of -1 lies outside the 0..1 range of the values read here, so an unset
        // property cannot pass for a real one.
        return block.GetFloat(id, -1.f);
    }
    engine::GameObject* go = nullptr;
    Ink* ink = nullptr;
};

TEST_F(InkTrailTest, MeshHasFixedTopologyAndStartsHidden) {
    ASSERT_NE(ink->Renderer(), nullptr);
    EXPECT_FALSE(ink->Renderer()->Enabled());
    EXPECT_EQ(Mesh().name, "SkyScribeRibbonMesh");
    // 160 points with two vertices each make 320. The 159 segments between them take six indices
    // each, 954 in total.
    EXPECT_EQ(Mesh().Vertices().size(), 320u);
    ASSERT_EQ(Mesh().Triangles().size(), 954u);
    // The last index of the last segment: entry 6 x 158 + 5 = 953 points at vertex 318, the lower
    // vertex of point 159.
    EXPECT_EQ(Mesh().Triangles()[6 * 158 + 5], 2 * 158 + 2);
    EXPECT_EQ(ink->Renderer()->sortingLayerName(), "WorldOverlay");
    EXPECT_EQ(ink->Renderer()->sortingOrder, 5);
}

TEST_F(InkTrailTest, PointSpacingRules) {
    struct Case {
        float distance;
        int added;
    };
    // The number of points added is the distance divided by 6, rounded down, and at most 8. So
    // 11.9 gives 1, 12 gives 2, and 100 gives 8 instead of 16. Movement under 6 pixels is ignored.
    // BeginStroke drops the earlier points, so each row starts from one.
    for (const Case& c : {Case{5.f, 0}, Case{6.f, 1}, Case{30.f, 5}, Case{100.f, 8}, Case{11.9f, 1}, Case{12.f, 2}}) {
        ink->BeginStroke({100.f, 500.f});
        ink->AddPoint({100.f + c.distance, 500.f});
        EXPECT_EQ(ink->ActivePointCount(), 1 + c.added) << c.distance;
    }
    // 100 px: seven in-between points 12.5 px apart, then the finger.
    ink->BeginStroke({100.f, 500.f});
    ink->AddPoint({100.f, 600.f});
    for (int i = 1; i <= 8; ++i) EXPECT_NEAR(ink->Point(i).Position.y, 500.f + 12.5f * i, 1e-4f);
    EXPECT_FLOAT_EQ(ink->Point(8).MaxLife, 32.f);
    EXPECT_FLOAT_EQ(ink->Point(8).Age, 0.f);

    // Without a stroke, a point begins one.
    ink->Clear();
    ink->AddPoint({50.f, 50.f});
    EXPECT_TRUE(ink->IsDrawing());
    EXPECT_EQ(ink->ActivePointCount(), 1);
}

TEST_F(InkTrailTest, TheOldestPointDropsAtTheCapAndTheRibbonStaysInItsBuffer) {
    ink->BeginStroke({0.f, 400.f});
    // A step of exactly 6 pixels adds a single point with none in between, so 159 calls after
    // BeginStroke fill the trail to its cap of 160.
    for (int i = 1; i < 160; ++i) ink->AddPoint({static_cast<float>(i) * 6.f, 400.f});
    ASSERT_EQ(ink->ActivePointCount(), 160);
    EXPECT_FLOAT_EQ(ink->Point(0).Position.x, 0.f);
    ink->AddPoint({160.f * 6.f, 400.f});
    EXPECT_EQ(ink->ActivePointCount(), 160);
    // The whole trail has moved up one place: what was point 1, at x = 6, is now point 0.
    EXPECT_FLOAT_EQ(ink->Point(0).Position.x, 6.f);
    EXPECT_EQ(Mesh().Vertices().size(), 320u);
    EXPECT_GT(Mesh().Colors()[319].a, 0.f);  // all 320 vertices in use
}

TEST_F(InkTrailTest, SinglePointSquareGrowsWithConfidence) {
    ink->BeginStroke({200.f, 300.f});
    const auto& v = Mesh().Vertices();
    // A single point has no direction for a ribbon, so it is drawn as a square with twice the half
    // size of 11 on each side. At full confidence the side becomes 2 x 14.85 = 29.7.
    EXPECT_FLOAT_EQ(v[3].x - v[0].x, 22.f);
    EXPECT_FLOAT_EQ(v[3].y - v[0].y, 22.f);
    EXPECT_EQ(Mesh().UVs()[1], Vec2(0.f, 1.f));
    EXPECT_EQ(Mesh().UVs()[2], Vec2(1.f, 0.f));
    EXPECT_EQ(Mesh().Colors()[0], engine::Color::White());
    EXPECT_EQ(Mesh().Colors()[4], engine::Color::Clear());
    EXPECT_EQ(v[4], v[3]);  // unused vertices fold onto the last used one
    ink->SetMatchFeedback(1.f);
    ink->StepTick();
    EXPECT_NEAR(v[3].x - v[0].x, 29.7f, 1e-4f);
    EXPECT_TRUE(ink->Renderer()->Enabled());
}

TEST_F(InkTrailTest, RibbonVerticesFollowTheStrokeWithFadingTail) {
    ink->BeginStroke({100.f, 400.f});
    // 30 pixels add five points to the first one. The six points use vertices 0 to 11, so vertex
    // 12 is the first unused one.
    ink->AddPoint({130.f, 400.f});  // 6 points along x
    ASSERT_EQ(ink->ActivePointCount(), 6);
    const auto& v = Mesh().Vertices();
    const auto& c = Mesh().Colors();
    // Horizontal stroke: the normal points up; vertex 2i below, 2i + 1 above.
    EXPECT_FLOAT_EQ(v[0].y, 400.f - 11.f * 0.45f);
    EXPECT_FLOAT_EQ(v[1].y, 400.f + 11.f * 0.45f);
    EXPECT_FLOAT_EQ(v[10].x, 130.f);
    // Vertex colours are stored in 8 bits per channel, so 0.42 is rounded: 0.42 x 255 = 107.1
    // becomes 107, which reads back as about 0.4196.
    EXPECT_NEAR(c[0].a, std::nearbyint(0.42f * 255.f) / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(c[11].a, 1.f);
    EXPECT_EQ(Mesh().UVs()[11], Vec2(1.f, 1.f));
    EXPECT_EQ(c[12], engine::Color::Clear());
    EXPECT_EQ(v[12], v[11]);
}

TEST_F(InkTrailTest, DrawnPointsStayAndAStrokeFadesInTwentySteps) {
    ink->BeginStroke({100.f, 400.f});
    ink->AddPoint({112.f, 400.f});
    // 40 steps are more than a point's MaxLife of 32, so the points would be gone by now if they
    // aged during drawing.
    for (int i = 0; i < 40; ++i) ink->StepTick();
    EXPECT_EQ(ink->ActivePointCount(), 3);  // drawing: nothing ages out
    ink->EndStroke();
    EXPECT_TRUE(ink->IsFading());
    // 19 of the 20 fade steps leave every point in place. The stroke dims as a whole and goes in
    // one step, not point by point.
    for (int i = 0; i < 19; ++i) ink->StepTick();
    EXPECT_EQ(ink->ActivePointCount(), 3);
    ink->StepTick();  // the twentieth step clears
    EXPECT_EQ(ink->ActivePointCount(), 0);
    EXPECT_FALSE(ink->Renderer()->Enabled());

    // Fading points age with each step.
    ink->BeginStroke({10.f, 10.f});
    ink->AddPoint({16.f, 10.f});
    ink->EndStroke();
    ink->StepTick();
    EXPECT_FLOAT_EQ(ink->Point(1).Age, 1.f);
    EXPECT_EQ(ink->FadeTicksLeft(), 19);
}

TEST_F(InkTrailTest, FizzleRisesWhileTheTrailFadesAndFeedbackClearsIt) {
    ink->BeginStroke({100.f, 400.f});
    ink->AddPoint({160.f, 400.f});
    // The fizzle ends the stroke and starts at 0.25 straight away, before any step has run.
    ink->TriggerFizzle();
    EXPECT_FALSE(ink->IsDrawing());
    EXPECT_FLOAT_EQ(ink->FizzleAmount(), 0.25f);
    std::vector<float> fizzle;
    // Each step adds 0.085. After eight steps the amount is 0.25 + 0.68 = 0.93; the ninth would
    // give 1.015 and is capped at 1.
    for (int i = 0; i < 9; ++i) {
        ink->StepTick();
        fizzle.push_back(ink->FizzleAmount());
    }
    EXPECT_NEAR(fizzle[0], 0.335f, 1e-5f);
    EXPECT_NEAR(fizzle[1], 0.42f, 1e-5f);
    EXPECT_FLOAT_EQ(fizzle[8], 1.f);
    EXPECT_LT(fizzle[7], 1.f);
    // The opacity comes from the fade countdown, not from the fizzle: after nine of 20 steps, 11 /
    // 20 is left.
    EXPECT_NEAR(BlockFloat(GlintvaneShaderIds::Alpha), 11.f / 20.f, 1e-5f);
    EXPECT_FLOAT_EQ(BlockFloat(GlintvaneShaderIds::FizzleAmount), 1.f);
    // These bring the count to 19 steps, and the single step after them is the twentieth, which
    // clears the trail.
    for (int i = 0; i < 10; ++i) ink->StepTick();
    EXPECT_GT(ink->ActivePointCount(), 0);
    ink->StepTick();
    EXPECT_EQ(ink->ActivePointCount(), 0);

    ink->TriggerFizzle();
    // Negative feedback is clamped to a confidence of 0, and zero confidence does not cancel a
    // fizzle. The 0.5 below is above zero and does.
    ink->SetMatchFeedback(-0.5f);
    EXPECT_FLOAT_EQ(ink->FizzleAmount(), 0.25f);  // keeps a running fizzle
    EXPECT_FLOAT_EQ(ink->MatchConfidence(), 0.f);
    ink->SetMatchFeedback(0.5f);
    EXPECT_FLOAT_EQ(ink->FizzleAmount(), 0.f);
    EXPECT_FLOAT_EQ(ink->MatchConfidence(), 0.5f);
    EXPECT_FLOAT_EQ(BlockFloat(GlintvaneShaderIds::MatchConfidence), 0.5f);
    ink->SetMatchFeedback(4.f);
    EXPECT_FLOAT_EQ(ink->MatchConfidence(), 1.f);
}

TEST_F(InkTrailTest, SuccessFlaresALightAtTheCentroidOnlyWithPoints) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    ink->SetSchoolTint(2);
    // With no points there is no place for the flash, so no light is taken from the manager.
    ink->TriggerMatchSuccess();
    EXPECT_EQ(lights->GetActivePointLightCount(), 0);

    ink->BeginStroke({100.f, 400.f});
    ink->AddPoint({160.f, 400.f});
    ink->AddPoint({160.f, 460.f});
    // The centroid is read before the trigger and compared with the light's position afterwards.
    const Vec2 centroid = ink->Centroid();
    ink->TriggerMatchSuccess();
    EXPECT_FLOAT_EQ(ink->MatchConfidence(), 1.f);
    ASSERT_EQ(lights->GetActivePointLightCount(), 1);
    const auto& light = *lights->Slot(0).Light;
    EXPECT_FLOAT_EQ(light.pointLightOuterRadius, 180.f);
    EXPECT_FLOAT_EQ(light.intensity, 1.55f);
    EXPECT_EQ(light.GetTransform()->Position().XY(), centroid);
    EXPECT_FLOAT_EQ(lights->Slot(0).Duration, 0.3f);
    ink->Clear();
    // An empty trail has no average, so the centroid falls back to the middle of the 480 x 800
    // view.
    EXPECT_EQ(ink->Centroid(), Vec2(240.f, 400.f));
}

TEST_F(InkTrailTest, SchoolTintAndTemplateColours) {
    ink->SetSchoolTint(1);
    const engine::Color glow = ink->ActiveGlowColor();
    // The school colours are brightened past 1, by 1.75 for the glow and 2.1 for the core. The
    // property block keeps these values uncapped, as the check on TrailColor shows.
    EXPECT_NEAR(glow.r, 1.75f, 1e-5f);
    EXPECT_NEAR(glow.g, 0.44f * 1.75f, 1e-5f);
    EXPECT_NEAR(ink->ActiveCoreColor().b, 0.62f * 2.1f, 1e-5f);
    engine::MaterialPropertyBlock block;
    ink->Renderer()->GetPropertyBlock(block);
    EXPECT_NEAR(block.GetColor(GlintvaneShaderIds::TrailColor).g, 0.44f * 1.75f, 1e-5f);
    // An id without a school colour of its own falls back to the component's two colour fields,
    // unscaled.
    ink->SetSchoolTint(4);
    EXPECT_EQ(ink->ActiveGlowColor(), ink->outerGlowColor);
    EXPECT_EQ(ink->ActiveCoreColor(), ink->innerCoreColor);
}

TEST(InkTrailMaterialTest, TheTrailShaderIsPreferredWhenItExists) {
    engine::ResetEngineForTests();
    engine::Shader::ResetLibraryForTests();
    // The search root must be set before the component is added, because the material is chosen at
    // that moment. The second object, made under a root that does not exist, gets the plain
    // additive material instead.
    engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
    auto* shaded = engine::GameObject::Create("Ink")->AddComponent<Ink>();
    EXPECT_EQ(shaded->Renderer()->sharedMaterial()->name, "TMV_Runtime_Glintvane/2D/SkyScribeTrail");

    engine::Shader::SetSearchRoot("/nonexistent");
    auto* plain = engine::GameObject::Create("Ink")->AddComponent<Ink>();
    EXPECT_EQ(plain->Renderer()->sharedMaterial()->name, "TMV_Runtime_Additive");
    EXPECT_EQ(plain->Renderer()->sharedMaterial()->blendMode, engine::BlendMode::Additive);
    // The shader library is shared by the whole test process, so it is reset here to keep the
    // missing root from affecting later tests.
    engine::Shader::ResetLibraryForTests();
    engine::ResetEngineForTests();
}

}  // namespace
}  // namespace gv
