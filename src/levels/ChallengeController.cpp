/*
 * A challenge level is turned into spell restrictions, a starting pace and one hazard chosen by
 * its biome. The spawn helpers find marker sprites in the world, shift the positions to suit the
 * hazard and register the entity. Level buildings and tiles must therefore be in the world before
 * ConfigureChallenge runs, or the fixed fallback positions are used.
 */
#include "levels/ChallengeController.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "core/GameConfig.h"
#include "data/LevelEntry.h"
#include "levels/ChDeathStatueEntity.h"
#include "levels/ChIceBallsEntity.h"
#include "levels/ChLavaBallEntity.h"
#include "levels/ChMagicSchoolSwitcherEntity.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// Converts a dp length to a fraction of the view height: with Msm 1 and a height of 800, 22 dp
// becomes 0.0275. Without a height the result is 0.
float DpToNormY(float dp) {
    const float vh = GameConfig::ViewHeight();
    return vh > 0.f ? GameConfig::Msm() * dp / vh : 0.f;
}

// The id and the list entry come before OnAddedToWorld, because that hook may add more objects, as
// the ice hazard does with its two balls.
void AddHazard(WorldModel* world, const std::shared_ptr<BaseModel>& hazard) {
    hazard->Id = world->AllocateEntityId();
    world->OtherObjects.push_back(hazard);
    hazard->OnAddedToWorld(world);
}
}  // namespace

bool ChallengeController::IsFirstChallenge(std::string_view levelId) {
    return levelId == "ch_f_1" || levelId == "ch_i_1" || levelId == "ch_d_1";
}

void ChallengeController::ConfigureChallenge(const LevelEntry* levelInfo, WorldModel* world,
                                             SpellCastManager* spellManager, PassiveSkillCalculator* calc) {
    if (!levelInfo || !spellManager || !world || !levelInfo->IsChallenge()) return;
    // The flag is assigned both ways, so a later challenge clears what a first trial had set.
    spellManager->RestrictedToFirstSpell = IsFirstChallenge(levelInfo->levelId);
    // The pace is reset before any hazard is built, since the lava, ice and switcher constructors
    // already read the delay for their first countdown.
    if (calc) calc->UpdateChallengeWaveDelay(0);
    switch (static_cast<LevelBiomeType>(levelInfo->biomeType)) {
        case LevelBiomeType::FireChallenge:
            spellManager->RestrictToSchool(MagicSchool::Fire, world);
            SpawnFireHazard(world, calc);
            break;
        case LevelBiomeType::IceChallenge:
            spellManager->RestrictToSchool(MagicSchool::Ice, world);
            SpawnIceHazard(world, calc);
            break;
        case LevelBiomeType::DeathChallenge:
            spellManager->RestrictToSchool(MagicSchool::Death, world);
            SpawnDeathHazard(world, calc);
            break;
        case LevelBiomeType::UltimateChallenge:
            // No school is set here: the switcher applies its first random one while it is being
            // added to the world.
            SpawnUltimateHazard(world, spellManager, calc);
            break;
        default:
            break;
    }
}

void ChallengeController::FindPairLandmarks(const WorldModel* world, std::string_view spriteKey,
                                            engine::Vec2 fallbackLeft, engine::Vec2 fallbackRight,
                                            engine::Vec2& leftPos, engine::Vec2& rightPos) {
    std::vector<engine::Vec2> found;
    if (world)
        for (const auto& b : world->Buildings)
            if (b && b->ResourceKey() == spriteKey) found.emplace_back(b->X, b->Y);
    if (found.size() >= 2) {
        // Only the two outer positions are used. Buildings at x 0.7, 0.2 and 0.4 give 0.2 and 0.7,
        // and the middle one is ignored.
        std::stable_sort(found.begin(), found.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
        leftPos = found.front();
        rightPos = found.back();
    } else if (found.size() == 1) {
        leftPos = found.front();
        // A building at (0.2, 0.5) gets a partner at (0.8, 0.5).
        rightPos = {1.f - found.front().x, found.front().y};
    } else {
        leftPos = fallbackLeft;
        rightPos = fallbackRight;
    }
}

void ChallengeController::SpawnFireHazard(WorldModel* world, const PassiveSkillCalculator* calc) {
    engine::Vec2 left, right;
    FindPairLandmarks(world, "ch_f_rock_4", {0.15f, 0.55f}, {0.85f, 0.55f}, left, right);
    const float lift = DpToNormY(22.f);
    AddHazard(world, std::make_shared<ChLavaBallEntity>(engine::Vec2{left.x, left.y + lift},
                                                        engine::Vec2{right.x, right.y + lift}, calc));
}

void ChallengeController::SpawnIceHazard(WorldModel* world, const PassiveSkillCalculator* calc) {
    engine::Vec2 left, right;
    FindPairLandmarks(world, "ch_i_monster", {0.15f, 0.48f}, {0.85f, 0.48f}, left, right);
    const float vw = GameConfig::ViewWidth();
    const float vh = GameConfig::ViewHeight();
    // These offsets are plain view units, not dp: 14 on a width of 1400 is 0.01. They move both
    // origins inward from the landmarks.
    const float dx = vw > 0.f ? 14.f / vw : 0.f;
    const float dy = vh > 0.f ? 2.f / vh : 0.f;
    AddHazard(world, std::make_shared<ChIceBallsEntity>(left.x + dx, left.y - dy, right.x - dx, right.y - dy, calc));
}

void ChallengeController::SpawnDeathHazard(WorldModel* world, const PassiveSkillCalculator* calc) {
    engine::Vec2 left, right;
    FindPairLandmarks(world, "ch_d_necr_source", {0.15f, 0.52f}, {0.85f, 0.52f}, left, right);
    const float lift = DpToNormY(30.5f);
    auto first = std::make_shared<ChDeathStatueEntity>(left.x, left.y + lift, 30, calc);
    auto second = std::make_shared<ChDeathStatueEntity>(right.x, right.y + lift, 60, calc);
    // Both statues are in the world's list before either one's OnAddedToWorld runs, which calling
    // AddHazard twice would not give.
    for (const auto& statue : {first, second}) {
        statue->Id = world->AllocateEntityId();
        world->OtherObjects.push_back(statue);
    }
    first->OnAddedToWorld(world);
    second->OnAddedToWorld(world);
}

void ChallengeController::SpawnUltimateHazard(WorldModel* world, SpellCastManager* spellManager,
                                              const PassiveSkillCalculator* calc) {
    // A tile marking the place wins over a building marking it.
    engine::Vec2 pos{0.5f, 0.52f};
    for (const auto& b : world->Buildings) {
        if (b && b->ResourceKey() == "ch_u_shift_place") {
            pos = {b->X, b->Y};
            break;
        }
    }
    // Running this loop second is what gives tiles precedence, so the order of the two loops
    // matters.
    for (const auto& tile : world->BackgroundTiles) {
        if (tile.ResourceKey == "ch_u_shift_place") {
            pos = {tile.X, tile.Y};
            break;
        }
    }
    AddHazard(world, std::make_shared<ChMagicSchoolSwitcherEntity>(pos.x, pos.y + DpToNormY(21.33f), spellManager, calc));
}

}  // namespace gv
