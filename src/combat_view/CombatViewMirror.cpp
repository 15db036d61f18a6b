/*
 * Keeps one pooled view for each visible model of the bound world and copies the model's state
 * into it. A pass over the entity lists gives a new model an id, classifies it, rents and
 * configures a view, then places and animates it; views whose models were not met in the pass go
 * back to the pool. The map from model id to entry is the shared state: it remembers the view, its
 * kind and the last pass that saw it. New shots search the same world and map for their shooter,
 * so launch effects start at its muzzle. Bind must come first, as a pass without world or pool
 * does nothing.
 */
#include "combat_view/CombatViewMirror.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "ai/BuildingObstacleEntity.h"
#include "ai/CreepEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "ai/WhispGroupEntity.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/MeteorSpellModel.h"
#include "combat/SpiritSpellModel.h"
#include "ai/MageShootMovable3DComponent.h"
#include "ai/ParabolicProjectile3D.h"
#include "combat/WhispTargetShootModel.h"
#include "combat/DeathShootModel.h"
#include "combat/FireBallModel.h"
#include "combat/IceBallModel.h"
#include "combat/LichShootModel.h"
#include "combat/OrbModel.h"
#include "combat/SlowShootModel.h"
#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/LichView.h"
#include "combat_view/MeteorView.h"
#include "combat_view/MonsterView.h"
#include "ai/MonsterKinds.h"
#include "input/MuzzleCalibration.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/PortalView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/TargetHouseView.h"
#include "data/SpriteRegistrySO.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/SpriteSheetAnimator.h"
#include "core/MathUtils.h"
#include "combat_view/EntityViewBase.h"
#include "engine/core/GameObject.h"
#include "levels/ChDeathStatueEntity.h"
#include "levels/ChIceBallsEntity.h"
#include "levels/ChLavaBallEntity.h"
#include "levels/ChMagicSchoolSwitcherEntity.h"

namespace gv {

namespace {
constexpr float RefWidth = 480.f, RefHeight = 800.f, DpToPx = 1.5f;
const engine::Color ThirdActRim(1.f, 0.56f, 0.22f, 1.f);
constexpr float ThirdActRimStrength = 0.36f;
// Stands in for the tower's full lifetime when no calculator is bound.
constexpr int32_t DefaultIceTowerLifeTicks = 6000;
constexpr float LichLifeTicks = 2700.f;
// The three reaches are squared distances between normalised positions, so they compare without a
// square root: 0.04 is a reach of 0.2, 0.025 one of about 0.158. As the axes scale differently,
// 0.2 spans 96 world units across but 160 down.
constexpr float IceTowerMuzzleReachSq = 0.04f;
constexpr float MageStaffReachSq = 0.025f;
constexpr float LichWandReachSq = 0.04f;
constexpr int32_t MageMuzzleBlendTicks = 18;
constexpr int32_t LichMuzzleBlendTicks = 8;

// Compares the model's dynamic class, so a subclass of T does not match. A new subclass of a
// listed entity therefore needs its own test in Classify, or it ends in the fallback there.
template <class T>
bool IsExactly(const BaseModel& model) {
    return typeid(model) == typeid(T);
}

// A model without a maximum reads as full, which also avoids dividing by zero. The ratio is not
// clamped: 30 of 120 gives 0.25, but 150 of 120 gives 1.25.
float HpNormalized(const BaseModel& m) { return m.MaxHp > 0.f ? m.Hp / m.MaxHp : 1.f; }

// The view as the class its row expects, known once at rent time (no class test per tick).
template <class T>
T* As(EntityViewBase& view, bool typed) {
    // The cast is unchecked and relies on the flag that ViewMatchesKind gave for this view. Ask
    // just for the class which that function tests for the same kind; another class would be
    // undefined behaviour.
    return typed ? static_cast<T*>(&view) : nullptr;
}

// Tests the rented view against the class that UpdateViewFromModel will cast to, so the two
// switches must change together. A null view gives false, as does a kind without a row. The result
// is stored in the entry and holds until another view is rented for that id.
bool ViewMatchesKind(CombatViewMirror::ModelKind kind, EntityViewBase* view) {
    using K = CombatViewMirror::ModelKind;
    switch (kind) {
        case K::TargetHouse: return dynamic_cast<TargetHouseView*>(view) != nullptr;
        case K::Portal: return dynamic_cast<PortalView*>(view) != nullptr;
        case K::IceTower: return dynamic_cast<IceTowerView*>(view) != nullptr;
        case K::CrystalBorder:
        case K::Building:
        case K::StatueSpell: return dynamic_cast<BuildingObstacleView*>(view) != nullptr;
        case K::Lich: return dynamic_cast<LichView*>(view) != nullptr;
        case K::Creep: return dynamic_cast<MonsterView*>(view) != nullptr;
        case K::Meteor: return dynamic_cast<MeteorView*>(view) != nullptr;
        case K::LavaBall:
        case K::IceBall:
        case K::DeathStatue:
        case K::SchoolSwitcher: return dynamic_cast<ChallengeHazardView*>(view) != nullptr;
        case K::Projectile: return dynamic_cast<ProjectileView*>(view) != nullptr;
    }
    return false;
}
}  // namespace

CombatViewMirror::CombatViewMirror() {
    _entityViews.reserve(128);
    _staleEntityIds.reserve(32);
}

// Sorts a model by its class alone; the resource key plays no part. The result is stored with the
// view, so these tests run when a view is rented and not on each update.
CombatViewMirror::ModelKind CombatViewMirror::Classify(const BaseModel& m) {
    if (IsExactly<TargetHouseEntity>(m)) return ModelKind::TargetHouse;
    if (IsExactly<PortalEntity>(m)) return ModelKind::Portal;
    if (IsExactly<IceTowerEntity>(m)) return ModelKind::IceTower;
    if (IsExactly<CristalBorderEntity>(m)) return ModelKind::CrystalBorder;
    if (IsExactly<BuildingObstacleEntity>(m)) return ModelKind::Building;
    if (IsExactly<LichEntity>(m)) return ModelKind::Lich;
    // The one test here that accepts subclasses, so mages, whisp groups and other creeps share a
    // row. A type derived from CreepEntity that needs a row of its own must be tested above this
    // line.
    if (dynamic_cast<const CreepEntity*>(&m) != nullptr) return ModelKind::Creep;
    if (IsExactly<MeteorSpellModel>(m)) return ModelKind::Meteor;
    if (IsExactly<ChLavaBallEntity>(m)) return ModelKind::LavaBall;
    if (IsExactly<ChIceBallProjectileModel>(m)) return ModelKind::IceBall;
    if (IsExactly<ChDeathStatueEntity>(m)) return ModelKind::DeathStatue;
    if (IsExactly<ChMagicSchoolSwitcherEntity>(m)) return ModelKind::SchoolSwitcher;
    if (IsExactly<SoulOfIceSpellModel>(m) || IsExactly<DeathSpiritSpellModel>(m)) return ModelKind::StatueSpell;
    // Whatever no test recognised is shown as a projectile, whichever world list it came from.
    return ModelKind::Projectile;
}

// Goes by exact class first and looks at the resource key when no class matched. An unknown shot
// is drawn as a fireball, so a new projectile class needs a line here to get its own look.
ProjectileKind CombatViewMirror::ResolveProjectileKind(const BaseModel& m) {
    if (IsExactly<FireBallModel>(m)) return ProjectileKind::Fireball;
    if (IsExactly<IceBallModel>(m)) return ProjectileKind::Iceball;
    if (IsExactly<SlowShootModel>(m)) return ProjectileKind::SlowShoot;
    if (IsExactly<DeathShootModel>(m)) return ProjectileKind::DeathSoulBolt;
    if (IsExactly<OrbModel>(m)) return ProjectileKind::OrbShoot;
    if (IsExactly<LichShootModel>(m)) return ProjectileKind::LichShoot;
    if (IsExactly<ParabolicProjectile3D>(m)) return ProjectileKind::MageShoot;
    if (IsExactly<WhispTargetShootModel>(m)) return ProjectileKind::WhispShoot;
    if (m.ResourceKey() == "ch_i_ice_ball") return ProjectileKind::ChallengeIce;
    if (m.ResourceKey() == "ch_f_lava_ball") return ProjectileKind::ChallengeLava;
    return ProjectileKind::Fireball;
}

// Swaps one rock key for the volcano hazard in the fire trial levels and hands back any other key
// unchanged. The result is a literal or the caller's own view, so it must not outlive the storage
// behind the key passed in.
std::string_view CombatViewMirror::ResolveBuildingKey(std::string_view resourceKey, std::string_view levelId,
                                                      const SpriteRegistrySO* sprites) {
    // The length test comes first because the four characters are then read by index. Letters
    // match in either case: "CH_F2" and "ch_f" pass, while "ch_i1" and "ch" do not.
    const bool fireTrial = levelId.size() >= 4 && (levelId[0] == 'c' || levelId[0] == 'C') &&
                           (levelId[1] == 'h' || levelId[1] == 'H') && levelId[2] == '_' &&
                           (levelId[3] == 'f' || levelId[3] == 'F');
    // The swap needs the sprite to be registered; without a registry or that entry, the rock keeps
    // its own key rather than asking for a missing sprite.
    if (resourceKey == "ch_f_rock_4" && fireTrial && sprites != nullptr && sprites->GetEntry("ch_f_volcano_hazard"))
        return "ch_f_volcano_hazard";
    return resourceKey;
}

// Leaves the entries already held untouched. Their views will be returned to whichever pool is
// bound at that time, so call ReleaseAll before binding a different pool. World and pool must stay
// alive for as long as passes run.
void CombatViewMirror::Bind(WorldModel* world, CombatViewPoolManager* pool, const SpriteRegistrySO* sprites,
                            const PassiveSkillCalculator* calculator) {
    _world = world;
    _pool = pool;
    _sprites = sprites;
    _calculator = calculator;
}

// Gives null both for an id without an entry and for an entry whose view no longer exists, so
// callers must test the result.
EntityViewBase* CombatViewMirror::ViewFor(int32_t entityId) const {
    const auto it = _entityViews.find(entityId);
    return it == _entityViews.end() ? nullptr : it->second.View.Get();
}

// Prefers the kind stored when the view was rented, which spares the class tests. A model with id
// 0 has not been through a pass yet, and one without an entry has no view; both are classified
// afresh.
bool CombatViewMirror::IsOfKind(const BaseModel& model, ModelKind kind) const {
    if (model.Id != 0) {
        const auto it = _entityViews.find(model.Id);
        if (it != _entityViews.end()) return it->second.Kind == kind;
    }
    return Classify(model) == kind;
}

void CombatViewMirror::SynchronizeAllEntities(bool stepAnimations) {
    if (_world == nullptr || _pool == nullptr) return;
    // Must advance before the lists are walked: entries touched below take this number, and those
    // still holding an older one are stale.
    ++_pass;
    // Buildings, creeps and summoners come before shoots on purpose of need: a new shot looks up
    // the view of its tower, mage or lich to find the muzzle. With shoots first, a shooter that
    // appeared in the same pass would have no view yet.
    for (EntityList* list : {&_world->TargetHouses, &_world->Buildings, &_world->Creeps, &_world->Summoners,
                             &_world->Shoots, &_world->OtherObjects})
        SyncEntityList(*list, stepAnimations);

    _staleEntityIds.clear();
    // Stale ids are collected first and erased afterwards, because erasing inside this loop would
    // invalidate the iterator it stands on. A model lands here when it was destroyed, hidden or
    // removed from its list.
    for (const auto& [id, entry] : _entityViews)
        if (entry.SeenPass != _pass) _staleEntityIds.push_back(id);
    for (const int32_t id : _staleEntityIds) {
        const auto it = _entityViews.find(id);
        // The view may already be gone, in which case there is nothing to return and just the
        // entry is dropped. The whisp group flag goes back with the view, as it was part of the
        // request that rented it.
        if (EntityViewBase* view = it->second.View.Get()) _pool->ReturnEntityView(view, it->second.IsWhispGroup);
        _entityViews.erase(it);
    }
}

void CombatViewMirror::SyncEntityList(EntityList& list, bool stepAnimations) {
    // The count is read again each time: nothing here adds to a list, but nothing relies on it.
    for (size_t i = 0; i < list.size(); ++i) {
        BaseModel* model = list[i].get();
        // A skipped model does not refresh its entry, so hiding one returns its view at the end of
        // this pass. When it shows again it gets a newly configured view, with any launch effects
        // played once more.
        if (model == nullptr || model->IsDestroyed || !model->IsVisible) continue;
        // Id 0 means none given yet. The id is written into the model before the lookup, since the
        // map is keyed by it and two models left at 0 would share one entry.
        if (model->Id == 0) model->Id = _world->AllocateEntityId();
        auto it = _entityViews.find(model->Id);
        // Also true when the entry exists but its view has vanished; the model then gets a
        // replacement under the same id.
        if (it == _entityViews.end() || it->second.View.Get() == nullptr) {
            const ModelKind kind = Classify(*model);
            bool isWhispGroup = false;
            // The iterator found above is used again after this call, so nothing in the creation
            // may add to or erase from the entry map. The model's own entry is not filled in yet,
            // so looking up its view there would not find the new one.
            EntityViewBase* view = CreateAndConfigureView(*model, kind, isWhispGroup);
            if (view == nullptr) continue;  // tried again next pass
            if (it == _entityViews.end()) it = _entityViews.emplace(model->Id, Entry{}).first;
            // Replaces the whole entry, so kind, whisp flag and class check belong to the view
            // just rented and nothing is left over from a lost one.
            it->second = Entry{view, kind, isWhispGroup, _pass, ViewMatchesKind(kind, view)};
        }
        Entry& entry = it->second;
        entry.SeenPass = _pass;
        if (EntityViewBase* view = entry.View.Get()) UpdateViewFromModel(*view, *model, entry.Kind, entry.Typed, stepAnimations);
    }
}

// Returns null when the pool has no view to give, and the caller then skips the model for this
// pass. A view of an unexpected class is still returned; rows that test the class leave out their
// own configuration for it, and later updates merely place it.
EntityViewBase* CombatViewMirror::CreateAndConfigureView(BaseModel& model, ModelKind kind, bool& isWhispGroup) {
    isWhispGroup = false;
    const float wx = model.X * RefWidth, wy = model.Y * RefHeight;
    const float w = model.WidthDp * DpToPx, h = model.HeightDp * DpToPx;
    EntityViewBase* view = nullptr;
    // Each row rents its kind and gives the new view what it shows for the whole of its life.
    switch (kind) {
        case ModelKind::TargetHouse:
            view = _pool->RentTargetHouse();
            if (auto* house = dynamic_cast<TargetHouseView*>(view))
                house->ConfigureHouse(_sprites, model.ResourceKey(), wx, wy, w, h, model.FlipX, true);
            break;
        case ModelKind::Portal:
            view = _pool->RentPortal();
            if (auto* portal = dynamic_cast<PortalView*>(view))
                portal->ConfigurePortal(_sprites, static_cast<const PortalEntity&>(model).Biome == LevelBiomeType::Asia, wx,
                                        wy, w, h);
            break;
        case ModelKind::IceTower:
            view = _pool->RentIceTower();
            if (auto* tower = dynamic_cast<IceTowerView*>(view)) tower->ConfigureIceTower(_sprites, wx, wy, w, h);
            break;
        case ModelKind::CrystalBorder:
            view = _pool->RentCrystalBarrier();
            if (auto* crystal = dynamic_cast<BuildingObstacleView*>(view))
                crystal->ConfigureCrystalBarrier(_sprites, wx, wy, w, h, 3);
            break;
        case ModelKind::Building:
            view = _pool->RentBuilding();
            if (auto* building = dynamic_cast<BuildingObstacleView*>(view))
                building->ConfigureBuilding(_sprites, ResolveBuildingKey(model.ResourceKey(), _world->LevelId, _sprites), wx,
                                            wy, w, h, model.RotationDeg, model.FlipX, model.FlipY,
                                            model.AnimPlayMode == gv::AnimPlayMode::Loop, 3);
            break;
        case ModelKind::Lich:
            view = _pool->RentLich();
            if (auto* lich = dynamic_cast<LichView*>(view))
                lich->ConfigureLich(_sprites, static_cast<const LichEntity&>(model).Tier, wx, wy, w, h);
            break;
        case ModelKind::Creep: {
            const auto& creep = static_cast<const CreepEntity&>(model);
            // The pool needs this flag both to rent and to take back, so it leaves through the
            // reference parameter and is kept in the entry.
            isWhispGroup = IsExactly<WhispGroupEntity>(model) || IsExactly<WhispsJoiningEntity>(model);
            view = _pool->RentMonster(creep.Archetype, isWhispGroup);
            // Checked here because the transform, rim light and aura below are set on the base
            // view, outside the class test.
            if (view == nullptr) break;
            if (auto* monster = dynamic_cast<MonsterView*>(view)) {
                if (creep.Archetype == MonsterArchetype::Whisp) {
                    monster->ConfigureWhisp(_sprites, model.ElementType, isWhispGroup);
                } else {
                    // Every third-act mage wears the volcano robe, whatever key it was given.
                    const bool volcanoMage = IsExactly<MageMonsterEntity>(model) && creep.BiomeAct == 2;
                    monster->BindMonsterSet(_sprites, volcanoMage ? std::string_view("mage_v") : creep.MonsterAnimKey,
                                            creep.Archetype);
                }
            }
            view->SetWorldTransform(wx, wy, w, h, model.RotationDeg, model.FlipX, model.FlipY);
            // BiomeAct counts from 0, so 2 is the third act. Whisps are left without the rim
            // light.
            if (creep.BiomeAct == 2 && creep.Archetype != MonsterArchetype::Whisp)
                view->SetPersistentRimLight(ThirdActRim, ThirdActRimStrength);
            if (creep.BossTier != BossAuraTier::None) view->SetEliteAura(creep.BossTier, _sprites);
            break;
        }
        case ModelKind::Meteor:
            view = _pool->RentMeteor();
            // Just the size is given here; the position follows from UpdateViewFromModel in the
            // same pass, before the pass moves to the next model.
            if (auto* meteor = dynamic_cast<MeteorView*>(view)) meteor->ConfigureMeteor(_sprites, w, h);
            break;
        case ModelKind::LavaBall:
        case ModelKind::IceBall:
        case ModelKind::DeathStatue:
        case ModelKind::SchoolSwitcher: {
            const ChallengeHazardKind hazard = kind == ModelKind::LavaBall      ? ChallengeHazardKind::LavaBall
                                               : kind == ModelKind::IceBall     ? ChallengeHazardKind::IceBall
                                               : kind == ModelKind::DeathStatue ? ChallengeHazardKind::DeathStatue
                                                                                : ChallengeHazardKind::MagicSchoolSwitcher;
            view = _pool->RentChallengeHazard(hazard);
            auto* hazardView = dynamic_cast<ChallengeHazardView*>(view);
            if (hazardView == nullptr) break;
            // Lava balls, ice balls and death statues have no school of their own and pass these
            // defaults; the altar replaces both with its current values.
            MagicSchool school = MagicSchool::Fire;
            int32_t serial = 0;
            if (kind == ModelKind::SchoolSwitcher) {
                const auto& altar = static_cast<const ChMagicSchoolSwitcherEntity&>(model);
                school = altar.ForcedSchool();
                serial = altar.SwitchSerial();
            }
            hazardView->ConfigureHazard(_sprites, hazard, wx, wy, w, h, school, serial);
            // Launch effects belong to the renting of the view, so they play once for it and are
            // not repeated on later updates.
            if (kind == ModelKind::LavaBall) {
                _pool->SpawnBloom({wx, wy}, 1, 0.95f);
                Light({wx, wy}, engine::Color(1.f, 0.45f, 0.14f, 1.f), 100.f, 1.1f, 0.24f);
                MuzzleCalibration::RecordShot("VolcanoMouth", {wx, wy}, 60.f, engine::Color(1.f, 0.48f, 0.15f, 1.f));
            } else if (kind == ModelKind::IceBall) {
                MuzzleCalibration::RecordShot("IceStatueMouth", {wx, wy}, model.RotationDeg, engine::Color(0.f, 1.f, 1.f, 1.f));
            }
            break;
        }
        case ModelKind::StatueSpell:
            view = _pool->RentBuilding();
            // The sorting layer is set on the base view before any class test, so a missing view
            // has to leave first.
            if (view == nullptr) break;
            view->SetSortingLayer(EntityViewBase::LayerEffects, true);
            if (auto* statue = dynamic_cast<BuildingObstacleView*>(view))
                statue->ConfigureBuilding(_sprites, model.ResourceKey(), wx, wy, w, h, 0.f, false, false, true, 4);
            break;
        case ModelKind::Projectile:
            view = _pool->RentProjectile();
            if (auto* shot = dynamic_cast<ProjectileView*>(view)) {
                const ProjectileKind shotKind = ResolveProjectileKind(model);
                shot->ConfigureProjectile(_sprites, shotKind, w, h, 2, model.UsesCustomProjection);
                // Runs once per rented view. The shot is configured before it, as this call may
                // add a muzzle offset to that same view.
                CalibrateNewProjectileView(model, *shot, shotKind, wx, wy);
            }
            break;
    }
    return view;
}

// Pushes the model's current state into a view that already exists; it runs right after renting
// too, so a new view is complete within its first pass. The model is read and not changed.
// Animations advance when the caller asks for it, so a pass can refresh poses without moving time
// on.
void CombatViewMirror::UpdateViewFromModel(EntityViewBase& view, const BaseModel& m, ModelKind kind,
                                           bool typed, bool stepAnimations) {
    const float wx = m.X * RefWidth, wy = m.Y * RefHeight;
    const float w = m.WidthDp * DpToPx, h = m.HeightDp * DpToPx;
    if (!typed) {
        // A view of another class than its model's row expects is only placed.
        if (auto* shot = dynamic_cast<ProjectileView*>(&view))
            shot->SetPlanarPose(wx, wy, w, h, m.RotationDeg);
        else
            view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
        if (stepAnimations) view.StepAnimationTick();
        return;
    }
    switch (kind) {
        case ModelKind::TargetHouse:
            view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            view.SetHealthRatio(HpNormalized(m));
            if (auto* house = As<TargetHouseView>(view, typed))
                house->SetIceShieldActive(static_cast<const TargetHouseEntity&>(m).IsIceShielded());
            break;
        case ModelKind::Portal:
            view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            view.SetHealthRatio(HpNormalized(m));
            // The model picks the frame just when the sheet has at least two; a missing sheet or a
            // single picture is left alone.
            if (SpriteSheetAnimator* sheet = view.SheetAnimator(); sheet != nullptr && sheet->FrameCount() >= 2)
                sheet->SetFrame(m.AnimIndex);
            break;
        case ModelKind::Building:
            view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            if (auto* building = As<BuildingObstacleView>(view, typed); building != nullptr && m.CanBeDestroyed)
                building->SetDamageStage(m.DamageStateIndex, -1);
            break;
        case ModelKind::IceTower:
            view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            if (auto* tower = As<IceTowerView>(view, typed)) {
                // The lower bound of 1 keeps the division below from dividing by zero. With the
                // default of 6000, a tower with 1500 ticks left shows 0.25.
                const int32_t lifetime =
                    _calculator != nullptr ? std::max(_calculator->GetIceTowerLifetimeTicks(), 1) : DefaultIceTowerLifeTicks;
                tower->SetLifetimeRatio(static_cast<float>(static_cast<const IceTowerEntity&>(m).RemainingLifeTicks) /
                                        static_cast<float>(lifetime));
            }
            break;
        case ModelKind::Lich: {
            view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            auto* lichView = As<LichView>(view, typed);
            if (lichView == nullptr) break;
            const auto& lich = static_cast<const LichEntity&>(m);
            lichView->SetDirection(m.AnimDirection, false);
            // Outside an attack the lich is held on frame 0, whatever index the model carries.
            lichView->SetAnimationFrame(lich.IsAttackingAnim ? m.AnimIndex : 0, lich.IsAttackingAnim);
            // The lich's bar shows remaining life, not hit points: 1350 ticks left gives 0.5.
            lichView->SetHealthRatio(static_cast<float>(lich.RemainingLifeTicks) / LichLifeTicks);
            // The factor is kept to 0..1 and counts as 0 without a calculator. Even a full factor
            // shows nothing while the lich's own buff is off.
            const float power = _calculator != nullptr ? std::clamp(_calculator->LichPowerChannelFactor, 0.f, 1.f) : 0.f;
            lichView->SetSpellPower(lich.IsPowerBuffEnabled ? power : 0.f);
            break;
        }
        case ModelKind::Meteor:
            if (auto* meteor = As<MeteorView>(view, typed)) {
                const auto& fall = static_cast<const MeteorSpellModel&>(m);
                // Takes normalised positions, unlike the other placements in world units, and
                // needs the target as well as the current point. Z is held to 0..1 first, so 1.3
                // goes in as 1.
                meteor->SetMeteorPoseNormalized(m.X, m.Y, fall.TargetXNorm(), fall.TargetYNorm(), std::clamp(m.Z, 0.f, 1.f),
                                                w, h, m.RotationDeg);
            } else {
                view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            }
            break;
        case ModelKind::DeathStatue:
            view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            if (auto* statue = As<ChallengeHazardView>(view, typed)) statue->SetStatueAlpha(m.Alpha);
            break;
        case ModelKind::SchoolSwitcher: {
            view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            const auto& altar = static_cast<const ChMagicSchoolSwitcherEntity&>(m);
            auto* hazard = As<ChallengeHazardView>(view, typed);
            // The school is applied when either value differs, so an unchanged altar costs two
            // comparisons per update. Comparing the serial as well catches a new switch that ends
            // on the same school.
            if (hazard != nullptr &&
                (hazard->AppliedSwitchSerial() != altar.SwitchSerial() || hazard->ActiveSchool() != altar.ForcedSchool()))
                hazard->SetActiveSchool(altar.ForcedSchool(), _sprites, altar.SwitchSerial());
            break;
        }
        case ModelKind::LavaBall:
            if (auto* ball = As<ChallengeHazardView>(view, typed))
                ball->SetParabolicPoseNormalized(m.X, m.Y, m.Z, w, h, true);
            else
                view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            break;
        case ModelKind::CrystalBorder:
            if (auto* crystal = As<BuildingObstacleView>(view, typed))
                crystal->UpdateCrystalBarrier(wx, wy, w, h, m.AnimIndex, HpNormalized(m));
            else
                view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            break;
        case ModelKind::Creep: {
            const auto& creep = static_cast<const CreepEntity&>(m);
            view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            if (auto* monster = As<MonsterView>(view, typed))
                monster->SetAnimationState(m.AnimDirection, creep.IsAttacking, false, m.SlowFactor, m.AnimIndex);
            view.SetHealthRatio(HpNormalized(m));
            // Presence and ratio are judged apart: a shield of 30 with a maximum of 120 gives
            // 0.25, while one without a maximum gives ratio 0 but still counts as present.
            const bool hasShield = m.ShieldHp > 0.f;
            view.SetShieldRatio(m.MaxShieldHp > 0.f ? m.ShieldHp / m.MaxShieldHp : 0.f, hasShield);
            // Sent on each update, with no tier included, so a change of tier during the creep's
            // life reaches the view.
            view.SetEliteAura(creep.BossTier, _sprites);
            view.SetStatusEffects(creep.Buffs.HasBuff(BuffType::Burn), creep.Buffs.HasBuff(BuffType::Slow), false,
                                  hasShield, _sprites);
            break;
        }
        case ModelKind::IceBall: view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, false, false); break;
        default:
            // Statue spells reach this row too, and their view is a building view that also passed
            // its class check. Without the kind test, the unchecked cast would treat it as a
            // projectile view.
            if (auto* shot = kind == ModelKind::Projectile ? As<ProjectileView>(view, typed) : nullptr) {
                // The motion component may be absent; the shot then still takes the parabolic
                // pose, with the vertical-only projection off.
                const auto* arc = IsExactly<ParabolicProjectile3D>(m) ? static_cast<const ParabolicProjectile3D&>(m).ParabolicMotion.get()
                                                                      : nullptr;
                if (IsExactly<ParabolicProjectile3D>(m))
                    shot->SetParabolicPoseNormalized(m.X, m.Y, m.Z, w, h, m.RotationDeg,
                                                     arc != nullptr && arc->UseVerticalOnlyProjection);
                else
                    shot->SetPlanarPose(wx, wy, w, h, m.RotationDeg);
            } else {
                view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            }
            break;
    }
    // Comes after the new state is set, so the step works from this pass's direction and frame.
    if (stepAnimations) view.StepAnimationTick();
}

// Picks the nearest live tower within reach by scanning the list, or null. A strict comparison
// means a tower exactly at the reach is left out and the earlier of two equal ones wins. The
// pointer belongs to the list and is good while the entity stays in it.
IceTowerEntity* CombatViewMirror::FindIceTowerForShot(const EntityList& buildings, float shotX, float shotY) {
    IceTowerEntity* best = nullptr;
    float bestDistSq = IceTowerMuzzleReachSq;
    for (const auto& entity : buildings) {
        if (entity == nullptr || !IsExactly<IceTowerEntity>(*entity) || !entity->IsActive || entity->IsDestroyed) continue;
        const float dx = shotX - entity->X;
        // Distance is taken to the tower's apex rather than its centre. A shot 0.1 off on both
        // axes gives 0.02, under the limit of 0.04; a second tower at 0.15 and 0 gives 0.0225 and
        // does not replace the first.
        const float dy = shotY - (entity->Y + MuzzleCalibration::IceTowerApexOffsetNormY());
        const float distSq = dx * dx + dy * dy;
        if (distSq < bestDistSq) {
            bestDistSq = distSq;
            best = static_cast<IceTowerEntity*>(entity.get());
        }
    }
    return best;
}

void CombatViewMirror::PulseIceTowerNear(const BaseModel& shot) {
    // Towers stand among the buildings, so that is where the shot's tower is looked for.
    const IceTowerEntity* tower = FindIceTowerForShot(_world->Buildings, shot.X, shot.Y);
    if (tower == nullptr) return;
    // A tower that is hidden or has no view yet is passed over without a pulse.
    if (auto* view = dynamic_cast<IceTowerView*>(ViewFor(tower->Id))) view->TriggerFirePulse();
}

// Works like the tower search, but measures to the mage's own position with no offset for the
// staff, and within the shorter reach.
MageMonsterEntity* CombatViewMirror::FindMageForShot(const EntityList& creeps, float shotX, float shotY) {
    MageMonsterEntity* best = nullptr;
    float bestDistSq = MageStaffReachSq;
    for (const auto& entity : creeps) {
        if (entity == nullptr || !IsExactly<MageMonsterEntity>(*entity) || !entity->IsActive || entity->IsDestroyed) continue;
        const float dx = shotX - entity->X, dy = shotY - entity->Y;
        const float distSq = dx * dx + dy * dy;
        if (distSq < bestDistSq) {
            bestDistSq = distSq;
            best = static_cast<MageMonsterEntity*>(entity.get());
        }
    }
    return best;
}

LichView* CombatViewMirror::FindLichViewForShot(float shotX, float shotY) const {
    LichView* best = nullptr;
    float bestDistSq = LichWandReachSq;
    for (const auto& entity : _world->Summoners) {
        if (entity == nullptr || !IsExactly<LichEntity>(*entity) || !entity->IsActive || entity->IsDestroyed) continue;
        const float dx = shotX - entity->X, dy = shotY - entity->Y;
        const float distSq = dx * dx + dy * dy;
        // The best distance is lowered further down, once a lich view has been found. A near lich
        // without a view therefore does not block a farther one that has one.
        if (distSq >= bestDistSq) continue;
        if (auto* view = dynamic_cast<LichView*>(ViewFor(entity->Id))) {
            bestDistSq = distSq;
            best = view;
        }
    }
    return best;
}

// Lighting is optional: without a manager the light is skipped and the rest of a launch effect
// still plays.
void CombatViewMirror::Light(engine::Vec2 worldPos, engine::Color color, float outerRadius, float intensity,
                             float durationSec) const {
    if (_lighting != nullptr) _lighting->AcquireLight(worldPos, color, outerRadius, intensity, durationSec, 0.25f);
}

// Moves a new shot's start to its shooter's muzzle, plays the bloom and light there and records
// the shot for calibration. Shooters are found by distance because this code reads no owner from
// the shot. It depends on the shot still being near its launch point, which holds when the view is
// rented early.
void CombatViewMirror::CalibrateNewProjectileView(const BaseModel& model, EntityViewBase& view, ProjectileKind kind,
                                                  float wx, float wy) {
    auto* shot = dynamic_cast<ProjectileView*>(&view);
    if (shot == nullptr || _world == nullptr) return;
    const engine::Vec2 at(wx, wy);
    const auto* arcShot = IsExactly<ParabolicProjectile3D>(model) ? static_cast<const ParabolicProjectile3D*>(&model) : nullptr;
    const MageShootMovable3DComponent* arc = arcShot != nullptr ? arcShot->ParabolicMotion.get() : nullptr;
    switch (kind) {
        case ProjectileKind::MageShoot: {
            engine::Vec2 offset;
            // The tip comes from the mage's view when there is one, else it is worked out from the
            // mage's size and facing. With no mage in reach the offset keeps its initial value.
            if (const MageMonsterEntity* mage = FindMageForShot(_world->Creeps, model.X, model.Y)) {
                if (auto* mageView = dynamic_cast<MonsterView*>(ViewFor(mage->Id)))
                    offset = mageView->GetStaffTipWorldPos() - at;
                else
                    offset = MuzzleCalibration::GetMageStaffTipOffsetWorld(mage->WidthDp * DpToPx, mage->HeightDp * DpToPx,
                                                                           mage->FlipX);
            }
            shot->SetLaunchMuzzleOffset(offset, MageMuzzleBlendTicks);
            const engine::Vec2 origin = at + offset;
            _pool->SpawnBloom(origin, 3, 0.9f);
            Light(origin, engine::Color(0.82f, 0.36f, 1.f, 1.f), 95.f, 1.15f, 0.2f);
            std::optional<engine::Vec2> target;
            float angle = model.RotationDeg;
            if (arc != nullptr) {
                target = engine::Vec2(arc->TargetX * RefWidth, arc->TargetY * RefHeight);
                // The angle runs from the staff tip, not from the model's position, so the
                // recorded line matches the place where the bloom appears. Without a motion
                // component the model's own rotation is recorded and no target is given.
                angle = MathUtils::CalculateAngle(origin.x, origin.y, target->x, target->y);
            }
            MuzzleCalibration::RecordShot("MageCast", origin, angle, engine::Color(1.f, 0.f, 1.f, 1.f), target);
            break;
        }
        case ProjectileKind::ChallengeIce: {
            _pool->SpawnBloom(at, 2, 1.f);
            Light(at, engine::Color(0.22f, 0.9f, 1.f, 1.f), 110.f, 1.3f, 0.24f);
            std::optional<engine::Vec2> target;
            // A rotation within 0.00001 of zero counts as not given and becomes 270; a rotation of
            // 45 stays 45.
            float angle = std::fabs(model.RotationDeg) < 1e-5f ? 270.f : model.RotationDeg;
            if (arc != nullptr) {
                target = engine::Vec2(arc->TargetX * RefWidth, arc->TargetY * RefHeight);
                angle = MathUtils::CalculateAngle(wx, wy, target->x, target->y);
            }
            MuzzleCalibration::RecordShot("IceStatueMouth", at, angle, engine::Color(0.f, 1.f, 1.f, 1.f), target);
            break;
        }
        case ProjectileKind::LichShoot: {
            engine::Vec2 origin = at;
            // Without a lich view in reach the shot gets no offset, and its effects play at the
            // shot's own position.
            if (LichView* lich = FindLichViewForShot(model.X, model.Y)) {
                origin = lich->GetWandTipWorldPos();
                shot->SetLaunchMuzzleOffset(origin - at, LichMuzzleBlendTicks);
                lich->TriggerCastFlourish();
            }
            _pool->SpawnBloom(origin, 3, 0.85f);
            Light(origin, engine::Color(0.55f, 0.92f, 1.f, 1.f), 90.f, 1.15f, 0.18f);
            MuzzleCalibration::RecordShot("FamiliarShot", origin, model.RotationDeg, engine::Color(0.58f, 0.94f, 1.f, 1.f));
            break;
        }
        case ProjectileKind::SlowShoot:
            _pool->SpawnBloom(at, 2, 0.9f);
            Light(at, IceTowerView::CryoGlowColor, 100.f, 1.25f, 0.2f);
            MuzzleCalibration::RecordShot("FrostObelisk", at, model.RotationDeg, engine::Color(0.f, 1.f, 1.f, 1.f));
            PulseIceTowerNear(model);
            break;
        // The remaining kinds start at the model's position with no extra bloom, light or record.
        default: break;
    }
}

// Empties the map, first handing the views back if asked to and a pool is bound; otherwise they
// are forgotten without being returned. A later pass treats models still in the world as new, so
// their views are rented again and launch effects replay.
void CombatViewMirror::ReleaseAll(bool returnToPool) {
    if (returnToPool && _pool != nullptr)
        for (const auto& [id, entry] : _entityViews)
            if (EntityViewBase* view = entry.View.Get()) _pool->ReturnEntityView(view, entry.IsWhispGroup);
    _entityViews.clear();
}

}  // namespace gv
