// Draws the living side of a battle with the shipped art offscreen: a row of each monster kind
// walking, attacking, slowed, burning, shielded and elite, the whisps of each element, a lich of
// each tier, the hero in each pose (and without art), an ice tower and a falling meteor. Writes the
// picture beside the test binary and checks that every body left pixels where it stands. Close up:
// a creep burning, slowed and both (its shading must survive), and the spirit statues of the ice
// and death schools materialising through their dissolve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CombatViewTestSupport.h"
#include "combat_view/BuildingObstacleView.h"
#include "combat_view/HeroDureView.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/LichView.h"
#include "combat_view/MeteorView.h"
#include "combat_view/MonsterView.h"
#include "data/AssetManifestLoader.h"
#include "data/AudioCatalogSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace gv::test {
namespace {

// One world unit is one pixel in these pictures: the camera sits at 240, 400 with a half height of
// 400, so it sees x from 0 to 480 and y from 0 to 800. The tests rely on this when they read
// pixels at world positions.
constexpr int kWidth = 480;
constexpr int kHeight = 800;
// A mid grass tone, so that dark shadows show as well as bright bodies.
constexpr engine::Color kBackground{90.f / 255.f, 110.f / 255.f, 80.f / 255.f, 1.f};

// A place where something must have been drawn: its name for the failure message, its centre, and
// half the side of the square searched there.
struct Spot {
    std::string what;
    float x, y, half;
};

// Renders real scenes into a hidden window and keeps the result in pixels, which the helpers below
// read. A test builds its scene, calls Render once and then measures, so a measurement taken
// before Render would read an empty buffer.
class LivingViewsRenderTest : public CombatViewTest {
protected:
    void SetUp() override {
        device = SharedDevice();
        // A machine without OpenGL skips the test instead of failing it. The check comes first
        // because the steps after it need the device.
        if (!device) GTEST_SKIP() << "no OpenGL context on this machine";
        device->MakeCurrent();
        CombatViewTest::SetUp();
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        engine::Screen::SetSize(kWidth, kHeight);
        // Starts from the default sorting layers, so that changes left by another test cannot
        // alter the drawing order.
        engine::SortingLayers::ResetForTests();
        // The loader fills a sprite registry and an audio catalog together. These tests need just
        // the sprites, so the catalog is dropped when SetUp returns.
        AudioCatalogSO audio;
        AssetManifestLoader::LoadFromResources(registry, audio);
    }
    void TearDown() override {
        CombatViewTest::TearDown();
        // The resource root and the screen size are set through static calls, so they are put back
        // for whatever test runs next in the same process.
        engine::Resources::SetRoot("");
        engine::Screen::ResetForTests();
    }
    static engine::GraphicsDevice* SharedDevice() {
        // A function-local static is built on the first call and lives until the process ends, so
        // the tests share one context. If creation fails, the null is kept too, and later tests
        // skip without trying again.
        static std::unique_ptr<engine::GraphicsDevice> shared = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
        return shared.get();
    }
    void Render() {
        engine::SceneRenderer renderer(device);
        // Nothing is presented, since the window is hidden and the frame is read back instead. The
        // default framebuffer is bound again before reading, because the renderer may leave
        // another target bound.
        renderer.SetPresent(false);
        renderer.RenderFrame();
        engine::RenderTarget::BindDefault();
        pixels = engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
    }
    // Pixels in the square around a point that differ clearly from the backdrop.
    int Painted(float x, float y, float half) const {
        int n = 0;
        // Both ends are included, so a half of 12 covers 25 by 25 pixels. Parts of the square
        // outside the picture are skipped and not counted as painted.
        for (int py = static_cast<int>(y - half); py <= static_cast<int>(y + half); ++py)
            for (int px = static_cast<int>(x - half); px <= static_cast<int>(x + half); ++px) {
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                const size_t i = (static_cast<size_t>(py) * kWidth + px) * 4;
                // The bytes promote to int, so the differences can go negative before abs. The
                // three channel differences are added up: a sum of 40 still passes as backdrop and
                // 41 counts as paint, which tolerates small rounding in the render.
                const int d = std::abs(pixels[i] - 90) + std::abs(pixels[i + 1] - 110) + std::abs(pixels[i + 2] - 80);
                if (d > 40) ++n;
            }
        return n;
    }
    static std::string OutputPath(const char* file = "living_views.png") {
        std::error_code ec;
        // The link exists on Linux only. The error_code overload reports failure without throwing,
        // and the picture then goes to the current directory.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
        return (dir / file).string();
    }
    // Builds the least a scene needs to be visible: a camera that frames the whole field and a
    // global light of strength 1. The returned root is the parent for the views under test.
    engine::GameObject* MakeStage() {
        auto* root = engine::GameObject::Create("Battle");
        auto* cameraGo = engine::GameObject::Create("Main Camera", root);
        cameraGo->GetTransform()->SetPosition({240.f, 400.f, -10.f});
        auto* camera = cameraGo->AddComponent<engine::Camera>();
        camera->orthographicSize = 400.f;
        camera->backgroundColor = kBackground;
        auto* sun = engine::GameObject::Create("GlobalLight", root)->AddComponent<engine::Light2D>();
        sun->lightType = engine::Light2D::LightType::Global;
        sun->intensity = 1.f;
        return root;
    }
    struct Rgb {
        float r, g, b;
        // The usual video weights, in which green counts most and blue least, so the value follows
        // perceived brightness more closely than a plain average.
        float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    };
    // Scales the four-byte pixel at x, y to the range 0 to 1 and drops its alpha. There is no
    // bounds check, so the caller must stay inside the picture.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels[i] / 255.f, pixels[i + 1] / 255.f, pixels[i + 2] / 255.f};
    }
    // The exact opposite of the test in Painted. The colour and the cutoff of 40 are repeated
    // here, and both have to change together with kBackground.
    bool IsBackdrop(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return std::abs(pixels[i] - 90) + std::abs(pixels[i + 1] - 110) + std::abs(pixels[i + 2] - 80) <= 40;
    }

    // Borrowed from the static in SharedDevice, which owns it.
    engine::GraphicsDevice* device = nullptr;
    // Four bytes per pixel, row after row with the row at world y 0 first, replaced by each
    // Render.
    std::vector<uint8_t> pixels;
};

TEST_F(LivingViewsRenderTest, EveryLivingThingIsDrawn) {
    auto* root = engine::GameObject::Create("Battle");
    auto* cameraGo = engine::GameObject::Create("Main Camera", root);
    cameraGo->GetTransform()->SetPosition({240.f, 400.f, -10.f});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographicSize = 400.f;
    camera->backgroundColor = kBackground;
    auto* sun = engine::GameObject::Create("GlobalLight", root)->AddComponent<engine::Light2D>();
    sun->lightType = engine::Light2D::LightType::Global;
    sun->intensity = 1.f;
    std::vector<Spot> spots;

    // Monsters: one row per kind of each act, one column per state.
    struct Kind {
        MonsterArchetype archetype;
        const char* key;
        const std::string* prefab;
    };
    const Kind kinds[] = {
        {MonsterArchetype::Simple, "orc_h", &catalog.monsterSimplePrefab},
        {MonsterArchetype::Simple, "scorpion_a", &catalog.monsterSimplePrefab},
        {MonsterArchetype::Simple, "simple_v", &catalog.monsterSimplePrefab},
        {MonsterArchetype::Heavy, "heavy_h", &catalog.monsterDestroyerPrefab},
        {MonsterArchetype::Heavy, "heavy_a", &catalog.monsterDestroyerPrefab},
        {MonsterArchetype::Heavy, "heavy_v", &catalog.monsterDestroyerPrefab},
        {MonsterArchetype::Fly, "fly_h", &catalog.monsterFlyPrefab},
        {MonsterArchetype::Fly, "fly_a", &catalog.monsterFlyPrefab},
        {MonsterArchetype::Fly, "fly_v", &catalog.monsterFlyPrefab},
        {MonsterArchetype::Mage, "mage_h", &catalog.monsterMagePrefab},
        {MonsterArchetype::Mage, "mage_a", &catalog.monsterMagePrefab},
        {MonsterArchetype::Mage, "mage_v", &catalog.monsterMagePrefab},
    };
    const char* states[] = {"walking", "attacking", "slowed", "burning", "shielded", "elite"};
    for (size_t row = 0; row < std::size(kinds); ++row) {
        const Kind& k = kinds[row];
        // Twelve rows step down from 770 to 770 - 44 * 11 = 286, and six columns run from 40 to
        // 420. Bodies are 40 across, so neighbours do not overlap and a spot cannot be filled by
        // the next monster.
        const float y = 770.f - 44.f * static_cast<float>(row);
        for (int col = 0; col < 6; ++col) {
            const float x = 40.f + 76.f * static_cast<float>(col);
            auto* view = Make<MonsterView>(*k.prefab, root);
            ASSERT_NE(view, nullptr);
            view->BindMonsterSet(&registry, k.key, k.archetype);
            view->SetWorldTransform(x, y, 40.f, 40.f, 0.f, false, false);
            const bool attacking = col == 1;
            const bool slowed = col == 2;
            // Rows take turns, so both elite auras appear in the last column without needing a
            // seventh.
            const BossAuraTier tier =
                col == 5 ? (row % 2 == 0 ? BossAuraTier::Aura1 : BossAuraTier::Aura2) : BossAuraTier::None;
            view->SetEliteAura(tier, &registry);
            // Eight rounds repeat the full state before each step, as a running battle would, so
            // clips and overlays have moved on from their first frame when the picture is taken.
            // The attackers get frames 6 to 13.
            for (int tick = 0; tick < 8; ++tick) {
                view->SetWorldTransform(x, y, 40.f, 40.f, 0.f, false, false);
                view->SetAnimationState(attacking ? AnimDirectionType::Right
                                        : slowed  ? AnimDirectionType::Left
                                                  : AnimDirectionType::Front,
                                        attacking, false, slowed ? 1.6f : 1.f, attacking ? 6 + tick : -1);
                // Burning monsters are also hurt, and shielded ones below carry a 0.7 shield, so
                // their bars are part of the picture.
                view->SetHealthRatio(col == 3 ? 0.6f : 1.f);
                view->SetShieldRatio(col == 4 ? 0.7f : 0.f, col == 4);
                view->SetEliteAura(tier, &registry);
                view->SetStatusEffects(col == 3, slowed, false, col == 4, &registry);
                view->StepAnimationTick();
            }
            // The square of 25 pixels lies well within the 40 pixel body, so bars or auras around
            // it count for little.
            spots.push_back({std::string(k.key) + " " + states[col], x, y, 12.f});
        }
    }

    // Whisps of each element and a joining group.
    const ElementType elements[] = {ElementType::Fire, ElementType::Ice, ElementType::Death, ElementType::Neutral};
    // The fifth round is the group. It takes Fire directly, because elements has four entries and
    // index 4 would run past the end.
    for (int i = 0; i < 5; ++i) {
        const bool group = i == 4;
        auto* whisp = Make<MonsterView>(group ? catalog.whispGroupPrefab : catalog.whispPrefab, root);
        const float x = 40.f + 80.f * static_cast<float>(i);
        whisp->ConfigureWhisp(&registry, group ? ElementType::Fire : elements[i], group);
        for (int tick = 0; tick < 5; ++tick) {
            whisp->SetWorldTransform(x, 235.f, group ? 48.f : 36.f, group ? 48.f : 36.f, 0.f, false, false);
            whisp->SetAnimationState(AnimDirectionType::Right, false, false, 1.f, -1);
            whisp->StepAnimationTick();
        }
        spots.push_back({"whisp " + std::to_string(i), x, 235.f, 8.f});
    }

    // A lich of each tier, the boss casting.
    const LichTier tiers[] = {LichTier::Normal, LichTier::Medium, LichTier::Boss};
    for (int i = 0; i < 3; ++i) {
        auto* lich = Make<LichView>(catalog.lichPrefab, root);
        const float x = 60.f + 125.f * static_cast<float>(i);
        // The size is passed as zero on purpose, since a lich takes its size from the tier.
        lich->ConfigureLich(&registry, tiers[i], x, 160.f, 0.f, 0.f);
        // Twelve ticks outlast the ten of the summon pop, so the bodies stand at full scale.
        for (int tick = 0; tick < 12; ++tick) {
            lich->SetWorldTransform(x, 160.f, 0.f, 0.f, 0.f, false, false);
            lich->SetDirection(i == 1 ? AnimDirectionType::Left : AnimDirectionType::Front, false);
            // The boss is fed cast frames 0 to 11 and is caught in mid-cast, while the other two
            // stay on idle.
            lich->SetAnimationFrame(i == 2 ? tick : 0, i == 2);
            lich->SetHealthRatio(0.75f);
            lich->StepAnimationTick();
        }
        spots.push_back({"lich tier " + std::to_string(i + 1), x, 160.f, 12.f});
    }

    // An ice tower after its summoning, and a meteor on its way down.
    auto* tower = Make<IceTowerView>(catalog.iceTowerPrefab, root);
    tower->ConfigureIceTower(&registry, 440.f, 160.f, 56.f, 84.f);
    // Thirty ticks are far more than the thirteen a fire pulse needs to fade, so the tower is
    // drawn at rest.
    for (int tick = 0; tick < 30; ++tick) {
        tower->SetWorldTransform(440.f, 160.f, 56.f, 84.f, 0.f, false, false);
        tower->SetLifetimeRatio(0.6f);
        tower->StepAnimationTick();
    }
    spots.push_back({"ice tower", 440.f, 160.f, 12.f});
    auto* meteor = Make<MeteorView>(catalog.meteorPrefab, root);
    meteor->ConfigureMeteor(&registry, 44.f, 44.f);
    // The body hangs 50 above its impact point. The two squares cover y 254 to 270 and 206 to 218,
    // so each has to be filled on its own and the body cannot stand in for its shadow.
    meteor->SetMeteorPose(445.f, 262.f, 445.f, 212.f, 0.4f, 44.f, 44.f, -30.f);
    spots.push_back({"meteor", 445.f, 262.f, 8.f});
    spots.push_back({"meteor shadow", 445.f, 212.f, 6.f});

    // The hero in each pose, and once without any art.
    const float heroX[] = {50.f, 145.f, 240.f, 335.f, 430.f};
    for (int i = 0; i < 5; ++i) {
        auto* go = engine::GameObject::Create("HeroDureView", root);
        auto* hero = go->AddComponent<HeroDureView>();
        hero->heroSizePx = 56.f;
        // The fifth hero gets no registry at all and still has to draw something, which her spot
        // checks like the others.
        hero->Initialize(i == 4 ? nullptr : &registry, i == 2 ? MagicSchool::Death : MagicSchool::Ice);
        if (i == 1) hero->SetPulling(true, {380.f, 120.f});
        if (i == 2) hero->TriggerCastFlourish({300.f, 500.f}, 24);
        if (i == 3) hero->TriggerVictoryCheer();
        if (i == 4) hero->SetPulling(true, {100.f, 120.f});
        // The poses need some steps to develop, and the lean read below belongs to the last of
        // them.
        for (int tick = 0; tick < 10; ++tick) hero->StepTick();
        go->GetTransform()->SetPosition({heroX[i], 50.f, 0.f});
        // She leans toward her aim.
        spots.push_back({"hero " + std::to_string(i), heroX[i] + hero->Lean().x, 50.f, 8.f});
    }

    Render();
    const std::string path = OutputPath();
    // The picture is saved before the spots are checked, so it is there to look at when one of
    // them fails.
    ASSERT_TRUE(engine::Screenshot::SavePNG(path, pixels, kWidth, kHeight)) << path;
    std::printf("living views picture: %s\n", path.c_str());
    for (const auto& s : spots) {
        // More than a quarter of the square must be painted: a half of 12 gives 25 * 25 = 625
        // pixels and needs at least 157, while the meteor's shadow, with a half of 6, needs 43 of
        // 169.
        const int side = 2 * static_cast<int>(s.half) + 1;
        EXPECT_GT(Painted(s.x, s.y, s.half), side * side / 4) << s.what << " is not drawn at " << s.x << "," << s.y;
    }
    // Away from every body the backdrop shows.
    EXPECT_EQ(Painted(470.f, 560.f, 4.f), 0);
}

// The same creep four times in one frame (the same clip frame, whole-pixel apart): plain, burning,
// slowed, and slowed and burning, without the flame and frost overlays, so only the body's shader
// look is measured. A readable look keeps the plain body's shading (its per-pixel brightness
// follows the plain one's) and its contrast, and does not wash out to white; the burn still warms
// the body and the frost still cools it.
TEST_F(LivingViewsRenderTest, BurningAndSlowedCreepsKeepTheirShading) {
    engine::GameObject* root = MakeStage();
    // The columns start at 10, 126, 242 and 358, and the last ends at 458, inside the 480 wide
    // picture. The spacing has to stay a whole number, or the copies would be sampled differently
    // and could not be compared pixel by pixel.
    constexpr int Size = 100, Left = 10, Spacing = 116, Bottom = 350;
    const char* names[] = {"plain", "burning", "slowed", "slowed and burning"};
    for (int col = 0; col < 4; ++col) {
        auto* view = Make<MonsterView>(catalog.monsterDestroyerPrefab, root);
        ASSERT_NE(view, nullptr);
        view->BindMonsterSet(&registry, "heavy_h", MonsterArchetype::Heavy);
        const float x = static_cast<float>(Left + Spacing * col) + Size / 2.f;
        // Each copy gets the same number of steps, which keeps all four on the same clip frame.
        for (int tick = 0; tick < 4; ++tick) {
            view->SetWorldTransform(x, Bottom + Size / 2.f, Size, Size, 0.f, false, false);
            view->SetAnimationState(AnimDirectionType::Front, false, false, 1.f, -1);
            view->SetStatusEffects(col == 1 || col == 3, col == 2 || col == 3, false, false, &registry);
            view->StepAnimationTick();
        }
        // Hidden after the last step, so that no later status update in this test can bring them
        // back. A renderer that was not created is passed over.
        for (auto* overlay : {view->burnOverlayRenderer.Get(), view->slowOverlayRenderer.Get()})
            if (overlay != nullptr) overlay->GetGameObject()->SetActive(false);
    }
    Render();
    ASSERT_TRUE(engine::Screenshot::SavePNG(OutputPath("creep_status_looks.png"), pixels, kWidth, kHeight));

    // Body pixels: those of the plain creep that are not backdrop, read at the same place in each.
    std::vector<std::array<Rgb, 4>> body;
    // The plain creep alone decides which pixels are body. The other three are read at the same
    // offsets even where they might match the backdrop, so index k in an entry is column k.
    for (int y = Bottom; y < Bottom + Size; ++y)
        for (int x = Left; x < Left + Size; ++x)
            if (!IsBackdrop(x, y)) body.push_back({At(x, y), At(x + Spacing, y), At(x + 2 * Spacing, y), At(x + 3 * Spacing, y)});
    // Stops here if too little was drawn, since the averages below divide by this count.
    ASSERT_GT(body.size(), 1500u) << "the creep is drawn";
    struct Stats {
        float meanR = 0, meanB = 0, meanLuma = 0, sdLuma = 0, whiteShare = 0;
    };
    // Two passes are needed, because the spread is measured from the finished mean.
    auto stats = [&](int k) {
        Stats st;
        for (const auto& p : body) {
            st.meanR += p[k].r;
            st.meanB += p[k].b;
            st.meanLuma += p[k].Luma();
            // The lowest channel has to be above 0.92, so a strong warm colour such as 1, 0.95,
            // 0.5 is not taken for white.
            if (std::min({p[k].r, p[k].g, p[k].b}) > 0.92f) st.whiteShare += 1;
        }
        const float n = static_cast<float>(body.size());
        st.meanR /= n, st.meanB /= n, st.meanLuma /= n, st.whiteShare /= n;
        for (const auto& p : body) st.sdLuma += (p[k].Luma() - st.meanLuma) * (p[k].Luma() - st.meanLuma);
        st.sdLuma = std::sqrt(st.sdLuma / n);
        return st;
    };
    // Pearson correlation of brightness with the plain creep: 1 means that light and dark parts
    // fall in the same places. It ignores overall brightness and contrast, which is why the spread
    // is checked separately.
    auto correlation = [&](int k) {
        const Stats a = stats(0), b = stats(k);
        float cov = 0;
        for (const auto& p : body) cov += (p[0].Luma() - a.meanLuma) * (p[k].Luma() - b.meanLuma);
        return cov / static_cast<float>(body.size()) / (a.sdLuma * b.sdLuma);
    };
    const Stats plain = stats(0);
    // A flat plain body would make the correlation divide by nearly zero and the contrast check
    // meaningless.
    ASSERT_GT(plain.sdLuma, 0.05f);
    for (int k = 1; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        const Stats st = stats(k);
        EXPECT_GT(correlation(k), 0.9f) << "the body's shading shows through";
        EXPECT_GT(st.sdLuma, 0.6f * plain.sdLuma) << "the body keeps its contrast";
        EXPECT_LT(st.whiteShare, 0.03f) << "the body does not wash out to white";
    }
    EXPECT_GT(stats(1).meanR, plain.meanR + 0.1f) << "burning glows warm";
    // Compared with the slowed creep and not the plain one, so the burn is the one thing that
    // differs between the two.
    EXPECT_GT(stats(3).meanR, stats(2).meanR + 0.08f) << "burning shows over the frost";
    // Blue minus red measures the tint, so a creep that merely became brighter overall does not
    // pass for cooler.
    EXPECT_GT(stats(2).meanB - stats(2).meanR, plain.meanB - plain.meanR + 0.05f) << "the frost cools";
}

// The statue spells rise through their dissolve: half-way through the 14 ticks part of the body is
// there with a glowing edge in the school's colour, at the end all of it.
TEST_F(LivingViewsRenderTest, SpiritStatuesMaterialiseThroughTheirDissolve) {
    engine::GameObject* root = MakeStage();
    struct Statue {
        const char* key;
        float x;
        int ticks;
    };
    // Two statues stop half-way, and the third runs all 14 ticks to serve as the measure of a
    // whole one.
    const Statue statues[] = {{"ice_demon", 90.f, 7}, {"death_demon", 210.f, 7}, {"ice_demon", 330.f, 14}};
    constexpr float Y = 400.f, W = 100.f, H = 106.f;
    for (const Statue& st : statues) {
        auto* view = Make<BuildingObstacleView>(catalog.buildingObstaclePrefab, root);
        ASSERT_NE(view, nullptr);
        // The layer is set before the building is configured, and the material is inspected after
        // that, when it has been chosen.
        view->SetSortingLayer("Effects", true);
        view->ConfigureBuilding(&registry, st.key, st.x, Y, W, H, 0.f, false, false, true, 4);
        const auto& material = view->mainRenderer->sharedMaterial();
        ASSERT_NE(material, nullptr) << st.key << " has a material that dissolves";
        EXPECT_TRUE(material->HasProperty(GlintvaneShaderIds::DissolveAmount)) << st.key;
        // The dissolve must come from a material of its own: finding the hit flash property here
        // would mean that the body had been given the lit material.
        EXPECT_FALSE(material->HasProperty(GlintvaneShaderIds::HitFlashAmount)) << st.key << " has none of the lit looks";
        // The dissolve advances with the animation steps, so the number of steps alone decides how
        // far each statue has risen.
        for (int tick = 0; tick < st.ticks; ++tick) {
            view->SetWorldTransform(st.x, Y, W, H, 0.f, false, false);
            view->StepAnimationTick();
        }
    }
    Render();
    ASSERT_TRUE(engine::Screenshot::SavePNG(OutputPath("statues_dissolving.png"), pixels, kWidth, kHeight));
    // Each square is 91 pixels wide and the centres are 120 apart, so no statue is counted in its
    // neighbour's square.
    auto painted = [&](float x) { return Painted(x, Y, 45.f); };
    const int whole = painted(330.f);
    ASSERT_GT(whole, 2000) << "the finished statue stands whole";
    // The finished ice statue is the measure for the death statue too, although their outlines
    // differ, hence the wide band: if the whole has 5000 pixels, half-way must lie between 1000
    // and 4000.
    for (float x : {90.f, 210.f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(painted(x), whole / 5) << "half-way, part of the statue is there";
        EXPECT_LT(painted(x), whole * 4 / 5) << "and part is still missing";
    }
    // The dissolving edge glows in the school's colour: bright cyan for ice, violet for death.
    auto glowing = [&](float cx, auto test) {
        // Counts the pixels in the same 91 pixel square that pass the given colour test, both
        // edges included.
        int n = 0;
        for (int y = static_cast<int>(Y - 45); y <= static_cast<int>(Y + 45); ++y)
            for (int x = static_cast<int>(cx - 45); x <= static_cast<int>(cx + 45); ++x)
                if (test(At(x, y))) ++n;
        return n;
    };
    // The backdrop has a blue of about 0.31 and cannot pass the 0.9 limit. The two tests also
    // exclude each other, since cyan needs green above 0.8 and violet needs it below 0.75, so an
    // edge in the other school's colour fails.
    EXPECT_GT(glowing(90.f, [](Rgb c) { return c.b > 0.9f && c.g > 0.8f && c.r < 0.7f; }), 20);
    EXPECT_GT(glowing(210.f, [](Rgb c) { return c.b > 0.9f && c.r > 0.7f && c.g < 0.75f; }), 20);
}

}  // namespace
}  // namespace gv::test
