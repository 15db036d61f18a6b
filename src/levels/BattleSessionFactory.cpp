/*
 * Builds a BattleSession in dependency order: the world and tick runner, then the skill calculator
 * that many later parts take, then the controllers that take one another. The parts are joined by
 * raw pointers into the session's unique_ptrs, so none of those pointers may be used once the
 * session is gone. The level goes into the world before the wave source is initialised on it, and
 * the controllers are plugged in before a challenge or a saved battle is applied. A refused
 * snapshot leaves the fresh build as it stands.
 */
#include "levels/BattleSessionFactory.h"

#include <string>

#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatPostPhysicsHandler.h"
#include "combat/ManaController.h"
#include "combat/OrbSuperweaponManager.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "combat/SpellsCooldownManager.h"
#include "core/BattleSnapshotData.h"
#include "core/DiagLogger.h"
#include "core/IHelpTriggerService.h"
#include "core/IProgressService.h"
#include "data/LevelEntry.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "levels/BattleSession.h"
#include "levels/BattleSnapshotSerializer.h"
#include "levels/ChallengeController.h"
#include "levels/ElementalWavesManager.h"
#include "levels/GeneratorWavesManager.h"
#include "levels/GoalEvaluator.h"
#include "levels/LevelLoader.h"
#include "levels/SnapshotLimits.h"

namespace gv {

namespace {
constexpr const char* kTag = "BattleSessionFactory";

// The returned closure copies the raw pointers, so the calculator, progress and help service must
// outlive the world that holds it. Progress may be null; the calculator and the help service are
// used without a check.
std::function<int32_t(WorldModel&)> MakeHelpPoller(bool isPortalGoal, const PassiveSkillCalculator* calc,
                                                   const IProgressService* progress, IHelpTriggerService* help) {
    // Skill levels are read again on each call, so a spell learned after setup counts at the next
    // poll. The world argument is not used.
    return [isPortalGoal, calc, progress, help](WorldModel&) -> int32_t {
        const int fireS2 = calc->GetSpellLevel(MagicSchool::Fire, 2);
        const int iceS2 = calc->GetSpellLevel(MagicSchool::Ice, 2);
        const int deathS2 = calc->GetSpellLevel(MagicSchool::Death, 2);
        // With no progress service, one school counts as unlocked.
        const int unlocked = progress ? progress->GetUnlockedActiveSchoolCount() : 1;
        auto anyUltimate = [calc](int spellType) {
            for (MagicSchool s : {MagicSchool::Fire, MagicSchool::Ice, MagicSchool::Death})
                if (calc->GetSpellLevel(s, spellType) > 0) return true;
            return false;
        };
        // Each flag folds three schools into one answer: for spell type 11, levels of Fire 0, Ice
        // 2 and Death 0 make u1 true.
        const bool u1 = anyUltimate(11);
        const bool u2 = anyUltimate(12);
        const bool u3 = anyUltimate(13);
        const int topic = help->PollNextCombatTopic(isPortalGoal, fireS2, iceS2, deathS2, unlocked, u1, u2, u3);
        // A positive topic is marked as shown in the same poll that returns it; zero or less is
        // returned unmarked.
        if (topic > 0) help->MarkTopicShown(topic);
        return topic;
    };
}
}  // namespace

std::unique_ptr<BattleSession> BattleSessionFactory::Create(
    const LevelEntry* levelInfo, const LevelMapDataSO* mapData, const WaveConfigEntry* waveConfig, GameMode mode,
    const SpellDatabaseSO* spellDb, const BalanceConfigSO* balance, const SpriteRegistrySO* spriteRegistry,
    IProgressService* progress, ILeaderboardService* leaderboard, IHelpTriggerService* helpService,
    const BattleSnapshotData* resumeSnapshot) {
    // Melee strikes read the monster animation calibration; resolve it now, so a battle
    // run without the boot (tools, tests) never reads its file inside a tick.
    MonsterAnimCalibrationSO::ResolveActive();
    auto session = std::make_unique<BattleSession>();
    session->World = std::make_unique<WorldModel>();
    // At 1/60 s a tick, four ticks cover about 0.067 s of battle.
    session->TickRunner = std::make_unique<FixedTickRunner>(TickSeconds, MaxTicksPerFrame);
    WorldModel* world = session->World.get();

    // Made before the parts below because they take its raw pointer. Calling get() on a unique_ptr
    // that is still empty gives null without an error, so moving a line up can hand out a null
    // part unnoticed.
    session->Calculator = std::make_unique<PassiveSkillCalculator>(spellDb, progress, leaderboard, balance);
    PassiveSkillCalculator* calc = session->Calculator.get();
    session->Mana = std::make_unique<ManaController>(calc);
    session->Cooldowns = std::make_unique<SpellsCooldownManager>();
    session->Effects = std::make_unique<ActiveSpellEffectsSim>(calc);
    session->NavGrid = std::make_unique<NavGridManager>();
    session->Pathfinder = std::make_unique<PathfinderGBFS>(session->NavGrid.get());
    session->Orbs = std::make_unique<OrbSuperweaponManager>(calc, session->Effects.get(), progress);
    session->Spells = std::make_unique<SpellCastManager>(calc, session->Effects.get(), session->NavGrid.get(), progress);
    session->PostPhysicsHandler = std::make_unique<CombatPostPhysicsHandler>(calc, session->Mana.get(),
                                                                             session->Orbs.get(), session->NavGrid.get());
    session->GoalEvaluator = std::make_unique<gv::GoalEvaluator>(
        levelInfo ? static_cast<LevelGoalType>(levelInfo->goalType) : LevelGoalType::Waves);
    session->SnapshotSerializer = std::make_unique<BattleSnapshotSerializer>(
        calc, session->NavGrid.get(), session->Pathfinder.get(), session->Effects.get(), spriteRegistry);
    session->ChallengeController = std::make_unique<gv::ChallengeController>();
    const LevelLoader loader(spriteRegistry);

    loader.LoadLevelIntoWorld(world, levelInfo, mapData, mode, calc, session->NavGrid.get());

    // An Elemental level that is a challenge still takes the generator source, and waveConfig
    // reaches that source alone.
    if (mode == GameMode::Elemental && levelInfo && !levelInfo->IsChallenge())
        session->Waves = std::make_unique<ElementalWavesManager>(levelInfo, calc, session->NavGrid.get(),
                                                                 session->Pathfinder.get());
    else
        session->Waves = std::make_unique<GeneratorWavesManager>(levelInfo, waveConfig, calc, session->NavGrid.get(),
                                                                 session->Pathfinder.get());
    session->Waves->InitializeSpawnPoints(world);

    // The world borrows these pointers and owns none of them. They are set before RestoreSnapshot
    // is called on the world.
    world->ManaController = session->Mana.get();
    world->SpellController = session->Spells.get();
    world->OrbController = session->Orbs.get();
    world->WavesController = session->Waves.get();
    world->CooldownController = session->Cooldowns.get();
    world->EndGameEvaluator = session->GoalEvaluator.get();
    world->EffectsController = session->Effects.get();
    world->PathGrid = session->NavGrid.get();
    world->CustomPostPhysicsHandler = session->PostPhysicsHandler.get();
    world->SnapshotSerializer = session->SnapshotSerializer.get();

    if (helpService)
        world->CombatHelpPoller = MakeHelpPoller(levelInfo->goalType == static_cast<int32_t>(LevelGoalType::Portals),
                                                 calc, progress, helpService);

    // Runs after the controllers are plugged in and before the resume step, so restored state goes
    // over the challenge setup.
    if (levelInfo->IsChallenge()) ChallengeController::ConfigureChallenge(levelInfo, world, session->Spells.get(), calc);

    if (resumeSnapshot) {
        std::string reason;
        if (!SnapshotLimits::IsAcceptable(*resumeSnapshot, &reason)) {
            DiagLogger::Warn(kTag, "Battle snapshot refused (" + reason + "): starting the battle fresh");
        } else {
            // The order matters: restoring buildings makes new portal objects, so the wave source
            // must pick up its portals after that, and the tick count then continues from the
            // saved tick.
            world->RestoreSnapshot(resumeSnapshot);
            session->Waves->RebindPortalsFromWorld(world);
            session->TickRunner->Reset(resumeSnapshot->simulationTick);
        }
    }
    return session;
}

}  // namespace gv
