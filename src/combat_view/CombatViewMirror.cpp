#include "combat_view/CombatViewMirror.h"

#include <algorithm>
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
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/EntityViewBase.h"
#include "engine/core/GameObject.h"
#include "levels/ChDeathStatueEntity.h"
#include "levels/ChIceBallsEntity.h"
#include "levels/ChLavaBallEntity.h"
#include "levels/ChMagicSchoolSwitcherEntity.h"

namespace gv {

namespace {
constexpr float RefWidth = 480.f, RefHeight = 800.f, DpToPx = 1.5f;
constexpr int32_t CrystalGrowFrames = 10;
const engine::Color ThirdActRim(1.f, 0.56f, 0.22f, 1.f);
constexpr float ThirdActRimStrength = 0.36f;

template <class T>
bool IsExactly(const BaseModel& model) {
    return typeid(model) == typeid(T);
}

float HpNormalized(const BaseModel& m) { return m.MaxHp > 0.f ? m.Hp / m.MaxHp : 1.f; }
}  // namespace

CombatViewMirror::CombatViewMirror() {
    _entityViews.reserve(128);
    _staleEntityIds.reserve(32);
}

CombatViewMirror::ModelKind CombatViewMirror::Classify(const BaseModel& m) {
    if (IsExactly<TargetHouseEntity>(m)) return ModelKind::TargetHouse;
    if (IsExactly<PortalEntity>(m)) return ModelKind::Portal;
    if (IsExactly<IceTowerEntity>(m)) return ModelKind::IceTower;
    if (IsExactly<CristalBorderEntity>(m)) return ModelKind::CrystalBorder;
    if (IsExactly<BuildingObstacleEntity>(m)) return ModelKind::Building;
    if (IsExactly<LichEntity>(m)) return ModelKind::Lich;
    if (dynamic_cast<const CreepEntity*>(&m) != nullptr) return ModelKind::Creep;
    if (IsExactly<MeteorSpellModel>(m)) return ModelKind::Meteor;
    if (IsExactly<ChLavaBallEntity>(m)) return ModelKind::LavaBall;
    if (IsExactly<ChIceBallProjectileModel>(m)) return ModelKind::IceBall;
    if (IsExactly<ChDeathStatueEntity>(m)) return ModelKind::DeathStatue;
    if (IsExactly<ChMagicSchoolSwitcherEntity>(m)) return ModelKind::SchoolSwitcher;
    if (IsExactly<SoulOfIceSpellModel>(m) || IsExactly<DeathSpiritSpellModel>(m)) return ModelKind::StatueSpell;
    return ModelKind::Projectile;
}

float CombatViewMirror::CrystalGrowFactor(int32_t animIndex) {
    const float grown = std::clamp(static_cast<float>(animIndex + 1) / static_cast<float>(CrystalGrowFrames), 0.f, 1.f);
    return 0.35f + 0.65f * grown;
}

void CombatViewMirror::Bind(WorldModel* world, CombatViewPoolManager* pool, const SpriteRegistrySO* sprites,
                            const PassiveSkillCalculator* calculator) {
    _world = world;
    _pool = pool;
    _sprites = sprites;
    _calculator = calculator;
}

EntityViewBase* CombatViewMirror::ViewFor(int32_t entityId) const {
    const auto it = _entityViews.find(entityId);
    return it == _entityViews.end() ? nullptr : it->second.View.Get();
}

void CombatViewMirror::SynchronizeAllEntities(bool stepAnimations) {
    if (_world == nullptr || _pool == nullptr) return;
    ++_pass;
    for (EntityList* list : {&_world->TargetHouses, &_world->Buildings, &_world->Creeps, &_world->Summoners,
                             &_world->Shoots, &_world->OtherObjects})
        SyncEntityList(*list, stepAnimations);

    _staleEntityIds.clear();
    for (const auto& [id, entry] : _entityViews)
        if (entry.SeenPass != _pass) _staleEntityIds.push_back(id);
    for (const int32_t id : _staleEntityIds) {
        const auto it = _entityViews.find(id);
        if (EntityViewBase* view = it->second.View.Get()) _pool->ReturnEntityView(view, it->second.IsWhispGroup);
        _entityViews.erase(it);
    }
}

void CombatViewMirror::SyncEntityList(EntityList& list, bool stepAnimations) {
    // The count is read again each time: nothing here adds to a list, but nothing relies on it.
    for (size_t i = 0; i < list.size(); ++i) {
        BaseModel* model = list[i].get();
        if (model == nullptr || model->IsDestroyed || !model->IsVisible) continue;
        if (model->Id == 0) model->Id = _world->AllocateEntityId();
        auto it = _entityViews.find(model->Id);
        if (it == _entityViews.end() || it->second.View.Get() == nullptr) {
            const ModelKind kind = Classify(*model);
            bool isWhispGroup = false;
            EntityViewBase* view = CreateAndConfigureView(*model, kind, isWhispGroup);
            if (view == nullptr) continue;  // tried again next pass
            if (it == _entityViews.end()) it = _entityViews.emplace(model->Id, Entry{}).first;
            it->second = Entry{view, kind, isWhispGroup, _pass};
        }
        it->second.SeenPass = _pass;
        if (EntityViewBase* view = it->second.View.Get()) UpdateViewFromModel(*view, *model, it->second.Kind, stepAnimations);
    }
}

EntityViewBase* CombatViewMirror::CreateAndConfigureView(BaseModel& model, ModelKind kind, bool& isWhispGroup) {
    isWhispGroup = false;
    const float wx = model.X * RefWidth, wy = model.Y * RefHeight;
    const float w = model.WidthDp * DpToPx, h = model.HeightDp * DpToPx;
    EntityViewBase* view = nullptr;
    // Each row rents its kind and gives the new view what it shows for the whole of its life.
    switch (kind) {
        case ModelKind::TargetHouse: view = _pool->RentTargetHouse(); break;
        case ModelKind::Portal: view = _pool->RentPortal(); break;
        case ModelKind::IceTower: view = _pool->RentIceTower(); break;
        case ModelKind::CrystalBorder: view = _pool->RentCrystalBarrier(); break;
        case ModelKind::Building: view = _pool->RentBuilding(); break;
        case ModelKind::Lich: view = _pool->RentLich(); break;
        case ModelKind::Creep: {
            const auto& creep = static_cast<const CreepEntity&>(model);
            isWhispGroup = IsExactly<WhispGroupEntity>(model) || IsExactly<WhispsJoiningEntity>(model);
            view = _pool->RentMonster(creep.Archetype, isWhispGroup);
            if (view == nullptr) break;
            view->SetWorldTransform(wx, wy, w, h, model.RotationDeg, model.FlipX, model.FlipY);
            if (creep.BiomeAct == 2 && creep.Archetype != MonsterArchetype::Whisp)
                view->SetPersistentRimLight(ThirdActRim, ThirdActRimStrength);
            if (creep.BossTier != BossAuraTier::None) view->SetEliteAura(creep.BossTier, _sprites);
            break;
        }
        case ModelKind::Meteor: view = _pool->RentMeteor(); break;
        case ModelKind::LavaBall: view = _pool->RentChallengeHazard(ChallengeHazardKind::LavaBall); break;
        case ModelKind::IceBall: view = _pool->RentChallengeHazard(ChallengeHazardKind::IceBall); break;
        case ModelKind::DeathStatue: view = _pool->RentChallengeHazard(ChallengeHazardKind::DeathStatue); break;
        case ModelKind::SchoolSwitcher:
            view = _pool->RentChallengeHazard(ChallengeHazardKind::MagicSchoolSwitcher);
            break;
        case ModelKind::StatueSpell:
            view = _pool->RentBuilding();
            if (view != nullptr) view->SetSortingLayer(EntityViewBase::LayerEffects, true);
            break;
        case ModelKind::Projectile: view = _pool->RentProjectile(); break;
    }
    return view;
}

void CombatViewMirror::UpdateViewFromModel(EntityViewBase& view, const BaseModel& m, ModelKind kind,
                                           bool stepAnimations) {
    const float wx = m.X * RefWidth, wy = m.Y * RefHeight;
    const float w = m.WidthDp * DpToPx, h = m.HeightDp * DpToPx;
    switch (kind) {
        case ModelKind::TargetHouse:
            view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            view.SetHealthRatio(HpNormalized(m));
            break;
        case ModelKind::Portal:
            view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            view.SetHealthRatio(HpNormalized(m));
            break;
        case ModelKind::IceTower:
        case ModelKind::Lich:
        case ModelKind::DeathStatue:
        case ModelKind::SchoolSwitcher: view.SetWorldTransform(wx, wy, w, h, 0.f, false, false); break;
        case ModelKind::CrystalBorder: {
            const float hp = HpNormalized(m);
            if (m.AnimIndex < CrystalGrowFrames) {
                const float t = CrystalGrowFactor(m.AnimIndex);
                view.SetWorldTransform(wx, wy + h * (1.f - t) * -0.28f, w * t, h * t, 0.f, false, false);
            } else {
                view.SetWorldTransform(wx, wy, w, h, 0.f, false, false);
            }
            view.SetDamageCrack(hp < 0.f ? 1.f : 1.f - std::min(hp, 1.f));
            break;
        }
        case ModelKind::Creep: {
            const auto& creep = static_cast<const CreepEntity&>(m);
            view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY);
            view.SetHealthRatio(HpNormalized(m));
            const bool hasShield = m.ShieldHp > 0.f;
            view.SetShieldRatio(m.MaxShieldHp > 0.f ? m.ShieldHp / m.MaxShieldHp : 0.f, hasShield);
            view.SetEliteAura(creep.BossTier, _sprites);
            view.SetStatusEffects(creep.Buffs.HasBuff(BuffType::Burn), creep.Buffs.HasBuff(BuffType::Slow), false,
                                  hasShield, _sprites);
            break;
        }
        case ModelKind::IceBall: view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, false, false); break;
        default: view.SetWorldTransform(wx, wy, w, h, m.RotationDeg, m.FlipX, m.FlipY); break;
    }
    if (stepAnimations) view.StepAnimationTick();
}

void CombatViewMirror::ReleaseAll(bool returnToPool) {
    if (returnToPool && _pool != nullptr)
        for (const auto& [id, entry] : _entityViews)
            if (EntityViewBase* view = entry.View.Get()) _pool->ReturnEntityView(view, entry.IsWhispGroup);
    _entityViews.clear();
}

}  // namespace gv
