// Once configured, the per-tick update paths of the battle views allocate nothing: the driver runs
// them for every view after every battle tick.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CombatViewTestSupport.h"
#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/HeroDureView.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/LichView.h"
#include "combat_view/MeteorView.h"
#include "combat_view/MonsterView.h"
#include "combat_view/PortalView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/TargetHouseView.h"
#include "vfx/SpriteSheetAnimator.h"

namespace {
// Both allocation hooks add to the total only while this is true, so setup, warm-up and the test
// framework's own work stay out of it. The two atomics are constant-initialized, so an allocation
// made during static initialization already finds them ready.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer its allocator stays in place; its hook counts every allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
// Runs inside the allocator, so it must not allocate itself. Relaxed order is enough because only
// the count matters and no other data is handed over through it.
void CountMalloc(const volatile void*, std::size_t) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
// The installer takes a pair of hooks; releases are not counted, so this one does nothing.
void IgnoreFree(const volatile void*) {}
// The initializer is there for its call: it installs the hooks during static initialization,
// before a test runs.
const int g_hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
}  // namespace
#else
// The replacements pair malloc with free; the compiler cannot see that through the operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Counted before malloc is tried, so a request that then fails is in the total as well.
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory below; asking for
    // one byte gives a zero-size new its non-null pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array new is counted exactly once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The compiler may choose the sized forms, so they must release through free as well; the size is
// not needed for that.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace gv::test {
namespace {

class ViewAllocationTest : public CombatViewTest {
protected:
    // Calls tick with 0 to 29 uncounted, then with 30 to 29 + ticks counted, and returns the total
    // for the whole run, not a per-tick figure. The index carries on after the warm-up, so
    // patterns built on i % n do not restart: 240 ticks cover i = 30 to 269.
    template <typename Tick>
    long CountAllocations(Tick&& tick, int ticks) {
        for (int i = 0; i < 30; ++i) tick(i);  // warm-up: clips, lists and blocks reach their size
        // The counter may still hold the total of an earlier call, so it is zeroed before the gate
        // opens.
        g_allocations = 0;
        g_counting = true;
        for (int i = 30; i < 30 + ticks; ++i) tick(i);
        // Closed before returning, so the caller's expectations and the teardown add nothing.
        g_counting = false;
        return g_allocations.load();
    }
};

// Backs up the tests that expect zero: if the hooks never ran, those would pass without proving
// anything.
TEST_F(ViewAllocationTest, TheCounterSeesAllocations) {
    std::vector<std::unique_ptr<int>> kept;
    // 30 warm-up and 3 counted ticks push 33 pointers, which fit in 64. The vector therefore never
    // grows, and each counted tick makes one allocation, the int.
    kept.reserve(64);
    const long n = CountAllocations([&](int i) { kept.push_back(std::make_unique<int>(i)); }, 3);
    EXPECT_EQ(n, 3);
}

TEST_F(ViewAllocationTest, UpdatePathsAllocateNothingPerTick) {
    // The entries are added before the views are configured, because the configure calls take this
    // registry.
    AddEntry(registry, "h_portal", 16);
    AddEntry(registry, "whisp_shoot", 4);
    AddEntry(registry, "ch_u_shift_fire", 4);
    AddEntry(registry, "ch_u_shift_ice", 6);
    AddEntry(registry, "burn", 3);
    AddEntry(registry, "ice_frost", 2);
    AddEntry(registry, "ice_frost_pulsation", 5);
    AddEntry(registry, "aura_1", 4);
    AddEntry(registry, "h_house", 0, 3);
    AddEntry(registry, "ice_border", 15);

    auto* house = Make<TargetHouseView>(catalog.targetHousePrefab);
    house->ConfigureHouse(&registry, "h_tower", 240.f, 200.f, 80.f, 120.f, false, true);
    auto* portal = Make<PortalView>(catalog.portalPrefab);
    portal->ConfigurePortal(&registry, false, 240.f, 600.f, 64.f, 128.f);
    auto* building = Make<BuildingObstacleView>(catalog.buildingObstaclePrefab);
    building->ConfigureBuilding(&registry, "h_house", 100.f, 400.f, 64.f, 64.f, 0.f, false, false, false, 3);
    auto* barrier = Make<BuildingObstacleView>(catalog.crystalBarrierPrefab);
    barrier->ConfigureCrystalBarrier(&registry, 240.f, 300.f, 64.f, 64.f, 3);
    auto* whisp = Make<ProjectileView>(catalog.spellProjectilePrefab);
    whisp->ConfigureProjectile(&registry, ProjectileKind::WhispShoot, 12.f, 12.f, 2, false);
    auto* mage = Make<ProjectileView>(catalog.spellProjectilePrefab);
    mage->ConfigureProjectile(&registry, ProjectileKind::MageShoot, 20.f, 20.f, 2, false);
    mage->SetLaunchMuzzleOffset({10.f, 5.f}, 18);
    auto* lava = Make<ChallengeHazardView>(catalog.chLavaBallPrefab);
    lava->ConfigureHazard(&registry, ChallengeHazardKind::LavaBall, 100.f, 100.f, 40.f, 40.f, MagicSchool::Fire, 0);
    auto* altar = Make<ChallengeHazardView>(catalog.chMagicSchoolSwitcherPrefab);
    altar->ConfigureHazard(&registry, ChallengeHazardKind::MagicSchoolSwitcher, 240.f, 500.f, 135.f, 135.f,
                           MagicSchool::Fire, 0);
    // The monster prefab is driven through EntityViewBase here, without BindMonsterSet; the next
    // test binds the same prefab as a MonsterView.
    auto* creep = Make<EntityViewBase>(catalog.monsterSimplePrefab);
    creep->SetWorldTransform(200.f, 500.f, 40.f, 40.f, 0.f, false, false);
    creep->EnsureContactShadow(ContactShadowProfile::GroundUnit, &registry);

    const long allocations = CountAllocations(
        [&](int i) {
            const float f = static_cast<float>(i);
            // Falls from 1 to 0.11 over 90 ticks and jumps back to 1, so the views see both slow
            // loss and a sudden refill, but never zero.
            const float hp = 1.f - 0.01f * static_cast<float>(i % 90);
            house->SetWorldTransform(240.f, 200.f, 80.f, 120.f, 0.f, false, false);
            house->SetHealthRatio(hp);
            // On for 20 ticks and off for 20, so the counted run contains switches in both
            // directions.
            house->SetIceShieldActive(i % 40 < 20);
            house->StepAnimationTick();

            portal->SetWorldTransform(240.f, 600.f, 64.f, 128.f, 0.f, false, false);
            portal->SetHealthRatio(hp);
            portal->sheetAnimator->SetFrame(i % 16);
            // Fires at 0 and 25 in the warm-up and then nine times while counting, from i = 50 to
            // i = 250.
            if (i % 25 == 0) portal->TriggerMonsterSpawnPulse();
            portal->StepAnimationTick();

            building->SetWorldTransform(100.f, 400.f, 64.f, 64.f, 0.f, false, false);
            // Each stage holds for 10 ticks: i = 0 gives 0, i = 10 gives 1, i = 20 gives 2. The
            // warm-up thus visits all three before counting starts.
            building->SetDamageStage((i / 10) % 3, -1);
            building->StepAnimationTick();
            barrier->UpdateCrystalBarrier(240.f, 300.f, 64.f, 64.f, i % 15, hp);
            barrier->StepAnimationTick();

            whisp->SetPlanarPose(10.f + 3.f * f, 100.f, 12.f, 12.f, 0.f);
            whisp->StepAnimationTick();
            mage->SetParabolicPose(50.f, 50.f + f, 0.02f * static_cast<float>(i % 50), 20.f, 20.f, f, i % 2 == 0);
            mage->StepAnimationTick();

            // The third argument climbs to 0.03 * 39 = 1.17 before it restarts, so values beyond 1
            // are exercised too.
            lava->SetParabolicPose(100.f, 100.f, 0.03f * static_cast<float>(i % 40), 40.f, 40.f, true);
            lava->StepAnimationTick();
            altar->SetWorldTransform(240.f, 500.f, 135.f, 135.f, 0.f, false, false);
            // The altar starts as Fire and gets Ice at 0, Fire at 20, Ice at 40, so each call is a
            // real change. Both directions happen once in the warm-up.
            if (i % 20 == 0)
                altar->SetActiveSchool(i % 40 == 0 ? MagicSchool::Ice : MagicSchool::Fire, &registry, i);
            altar->StepAnimationTick();

            creep->SetWorldTransform(200.f, 500.f - f, 40.f, 40.f, 0.f, i % 2 == 0, false);
            creep->SetHealthRatio(hp);
            creep->SetShieldRatio(i % 30 < 15 ? 0.5f : 0.f, i % 30 < 15);
            // The same tier is set on every tick, which measures the repeated call; the next test
            // switches the aura on and off.
            creep->SetEliteAura(BossAuraTier::Aura1, &registry);
            // The periods 20, 24, 3 and 30 repeat together after 120 ticks, so the 240 counted
            // ticks run through each mix of effects this pattern yields twice.
            creep->SetStatusEffects(i % 20 < 10, i % 24 < 12, i % 3 == 0, i % 30 < 15, &registry);
            if (i % 7 == 0) creep->PulseRimLight(engine::Color(1, 1, 1, 1), 0.5f, 6);
            creep->StepAnimationTick();
        },
        240);
    // The total must be exactly zero: one allocation in a single one of the 240 ticks fails the
    // test.
    EXPECT_EQ(allocations, 0);
}

TEST_F(ViewAllocationTest, LivingViewsAllocateNothingPerTick) {
    // Only the suffixes f, r and b are registered, while the loop below also drives
    // AnimDirectionType::Left. The strings built here allocate, which is fine ahead of the counted
    // run.
    for (const char* suffix : {"_anim_mv_f", "_anim_mv_r", "_anim_mv_b"}) AddEntry(registry, std::string("heavy_h") + suffix, 6);
    for (const char* suffix : {"_anim_hit_f", "_anim_hit_r", "_anim_hit_b"}) AddEntry(registry, std::string("heavy_h") + suffix, 12);
    AddEntry(registry, "orc_h", 4);
    AddEntry(registry, "whisp_fire", 6);
    AddEntry(registry, "aura_2", 4);
    AddEntry(registry, "burn", 3);
    AddEntry(registry, "ice_frost_pulsation", 5);
    AddEntry(registry, "familiar_t2_anim_idle", 6);
    AddEntry(registry, "familiar_t2_anim_hit", 12);
    AddEntry(registry, "ulti1_slow", 6);
    AddEntry(registry, "dure_anim_idle", 6);
    AddEntry(registry, "dure_anim_cast", 12);

    auto* heavy = Make<MonsterView>(catalog.monsterDestroyerPrefab);
    heavy->BindMonsterSet(&registry, "heavy_h", MonsterArchetype::Heavy);
    auto* orc = Make<MonsterView>(catalog.monsterSimplePrefab);
    orc->BindMonsterSet(&registry, "orc_h", MonsterArchetype::Simple);
    auto* whisp = Make<MonsterView>(catalog.whispPrefab);
    whisp->ConfigureWhisp(&registry, ElementType::Fire, false);
    auto* lich = Make<LichView>(catalog.lichPrefab);
    lich->ConfigureLich(&registry, LichTier::Medium, 200.f, 300.f, 0.f, 0.f);
    auto* tower = Make<IceTowerView>(catalog.iceTowerPrefab);
    tower->ConfigureIceTower(&registry, 300.f, 300.f, 56.f, 84.f);
    auto* meteor = Make<MeteorView>(catalog.meteorPrefab);
    meteor->ConfigureMeteor(&registry, 44.f, 44.f);
    // The hero is attached to a bare object instead of being made from a catalog prefab, and gets
    // its registry and school through Initialize before the first tick.
    auto* hero = engine::GameObject::Create("HeroDureView")->AddComponent<HeroDureView>();
    hero->Initialize(&registry, MagicSchool::Fire);

    const long allocations = CountAllocations(
        [&](int i) {
            const float f = static_cast<float>(i);
            // Holds each direction for 7 ticks and passes through all four in 28, so the 30
            // warm-up ticks see every direction.
            const auto dir = static_cast<AnimDirectionType>((i / 7) % 4);
            const bool attacking = i % 20 >= 10;
            const float hp = 1.f - 0.01f * static_cast<float>(i % 90);
            for (MonsterView* m : {heavy, orc}) {
                m->SetWorldTransform(200.f, 500.f - f, 64.f, 64.f, 0.f, dir == AnimDirectionType::Left, false);
                // The last argument runs from 6 to 15 during the ten attacking ticks and is -1
                // otherwise.
                m->SetAnimationState(dir, attacking, false, i % 40 < 20 ? 1.f : 1.5f, attacking ? (i % 10) + 6 : -1);
                m->SetHealthRatio(hp);
                // Shrinks from 0.5 to 0.36 over 15 ticks, then drops to 0 with the shield
                // inactive.
                m->SetShieldRatio(i % 30 < 15 ? 0.5f - 0.01f * static_cast<float>(i % 15) : 0.f, i % 30 < 15);
                // The aura stays on throughout the warm-up. It first goes away at i = 40 and
                // returns at i = 50, so both changes fall inside the counted run.
                m->SetEliteAura(i % 50 < 40 ? BossAuraTier::Aura2 : BossAuraTier::None, &registry);
                m->SetStatusEffects(i % 20 < 10, i % 24 < 12, false, i % 30 < 15, &registry);
                m->StepAnimationTick();
            }
            whisp->SetWorldTransform(100.f + f, 300.f, 36.f, 36.f, 0.f, false, false);
            whisp->SetAnimationState(i % 10 < 5 ? AnimDirectionType::Left : AnimDirectionType::Right, false, false, 1.f, -1);
            whisp->StepAnimationTick();

            lich->SetWorldTransform(200.f, 300.f, 0.f, 0.f, 0.f, false, false);
            lich->SetDirection(dir, false);
            lich->SetAnimationFrame(i % 32 < 16 ? i % 16 : 0, i % 32 < 16);
            lich->SetHealthRatio(hp);
            // The first drop to zero comes at i = 30, the very first counted tick.
            lich->SetSpellPower(i % 60 < 30 ? 0.7f : 0.f);
            if (i % 16 == 0) lich->TriggerCastFlourish();
            lich->StepAnimationTick();

            tower->SetWorldTransform(300.f, 300.f, 56.f, 84.f, 0.f, false, false);
            tower->SetLifetimeRatio(hp);
            if (i % 25 == 0) tower->TriggerFirePulse();
            tower->StepAnimationTick();

            // The second argument falls from 1 to 0.41 and the fifth from 1 to 1/60 before both
            // restart, which first happens at i = 60, while counting.
            meteor->SetMeteorPoseNormalized(0.5f, 1.f - 0.01f * static_cast<float>(i % 60), 0.5f, 0.4f,
                                            1.f - static_cast<float>(i % 60) / 60.f, 44.f, 44.f, f);
            meteor->StepAnimationTick();

            hero->SetPulling(i % 40 < 25, {240.f + 3.f * static_cast<float>(i % 40 - 20), 120.f});
            // Tick 25 of each 40 is the first one with pulling off, so the flourish comes right
            // after the release: at 25 in the warm-up, then at 65, 105 and so on.
            if (i % 40 == 25) hero->TriggerCastFlourish({240.f, 91.f}, 18);
            hero->StepTick();
        },
        240);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace gv::test
