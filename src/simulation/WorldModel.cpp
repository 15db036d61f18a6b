/*
 * Runs the battle in ticks: queued changes are applied, the entity lists step, the controllers
 * update, and the changes queued meanwhile are applied at the end. Entities do not leave a list
 * while it is stepped; removals arrive as actions, and ExecutePostAction turns each into list
 * edits, statistics and events. List changes mark the draw list stale, and it is sorted again only
 * when read. The path grid works likewise, marked by a change and rebuilt early in the next tick.
 */
#include "simulation/WorldModel.h"

#include <algorithm>
#include <array>
#include <bit>

#include "data/LevelMapDataSO.h"

namespace gv {

namespace {
// All three are values of HelpPollTickCounter, which rises by one per poll call: the poller is
// asked from 40 up to 149, and a topic sets the counter back to 25.
constexpr int32_t kHelpPollLimit = 150;
constexpr int32_t kHelpPollFirstAsk = 40;
constexpr int32_t kHelpPollAfterTopic = 25;

bool IsDrawable(const std::shared_ptr<BaseModel>& e) { return e && e->IsVisible && !e->IsDestroyed; }

// Orders finite floats as unsigned numbers, largest first; both zeros are one key, as
// they compare equal.
uint32_t DescendingOrderKey(float y) {
    // Negative zero also passes this test and is replaced by positive zero; otherwise the two
    // would get different bit patterns and so different keys.
    if (y == 0.f) y = 0.f;
    const auto bits = std::bit_cast<uint32_t>(y);
    // For positive floats the bits already rise with the value, so setting the top bit puts them
    // above all negatives, whose bits rise the other way and are inverted. 1.0 (0x3F800000) ends
    // as 0x407FFFFF and 2.0 (0x40000000) as 0x3FFFFFFF, so 2.0 sorts first.
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

}  // namespace

WorldModel::WorldModel() {
    BackgroundTiles.reserve(64);
    Buildings.reserve(128);
    Creeps.reserve(128);
    Summoners.reserve(32);
    Shoots.reserve(64);
    TargetHouses.reserve(8);
    OtherObjects.reserve(32);
    EnterPoints.reserve(16);
    PossiblePortals.reserve(16);
    _drawList.reserve(256);
    _drawGather.reserve(256);
    _drawKeys.reserve(256);
    _drawKeysScratch.reserve(256);
    // Built once and reused by each flush. It captures this, so it is tied to this one object.
    _executor = [this](PostAction* action, WorldModel* world) { ExecutePostAction(action, world); };
}

int32_t WorldModel::AllocateEntityId() { return _nextEntityId++; }

void WorldModel::SetNextEntityId(int32_t nextId) {
    // The counter only moves up here: with 10 as the next id, a request for 5 changes nothing, so
    // ids already handed out are not given again.
    if (nextId > _nextEntityId) _nextEntityId = nextId;
}

// Level data, game mode, plugged-in controllers and event subscriptions are kept. No removal hooks
// or events are raised for the entities dropped.
void WorldModel::Reset() {
    SimulationTick = 0;
    HelpPollTickCounter = 0;
    IsBattleEnded = false;
    IsVictory = false;
    // Numbering starts at 1 because AddToList reads an id of 0 as not yet assigned.
    _nextEntityId = 1;
    Stats.monstersKilled = 0;
    Stats.towersLost = 0;
    Stats.orbsSpent = 0;
    Stats.orbsFound = 0;
    Stats.waveNum = 0;
    Stats.totalDamageDealt = 0.f;
    BackgroundTiles.clear();
    Buildings.clear();
    Creeps.clear();
    Summoners.clear();
    Shoots.clear();
    TargetHouses.clear();
    OtherObjects.clear();
    EnterPoints.clear();
    PossiblePortals.clear();
    MarkDrawListStale();
    PrePhysics.Clear();
    PostPhysics.Clear();
}

void WorldModel::LoadStaticMapGeometry(const LevelMapDataSO* mapData) {
    // Returns before anything is cleared, so a null or empty map leaves the current geometry in
    // place.
    if (!mapData || mapData->objects.empty()) return;
    BackgroundTiles.clear();
    EnterPoints.clear();
    PossiblePortals.clear();
    for (const MapObjectEntry& o : mapData->objects) {
        switch (static_cast<MapObjectConfigType>(o.objectType)) {
            case MapObjectConfigType::BackgroundTile: {
                BackgroundTileModel tile;
                tile.X = o.normX;
                tile.Y = o.normY;
                tile.WidthDp = static_cast<float>(o.WidthDp());
                tile.HeightDp = static_cast<float>(o.HeightDp());
                tile.RotationDeg = o.rotation;
                tile.ResourceKey = o.textureName;
                tile.RepeatTexture = o.repeatTexture;
                tile.FlipX = o.flipX;
                tile.FlipY = o.flipY;
                tile.CanWalkThrough = o.canWalkThrough;
                tile.RealSize = RealSizeManager::Get(o.textureName);
                BackgroundTiles.push_back(std::move(tile));
                break;
            }
            case MapObjectConfigType::MonsterEnterPoint:
                // The id is the list size before the push, so points are numbered 0, 1, 2 in map
                // order.
                EnterPoints.push_back({static_cast<int32_t>(EnterPoints.size()), o.normX, o.normY, true, 0});
                break;
            case MapObjectConfigType::PossiblePortal:
                PossiblePortals.push_back({static_cast<int32_t>(PossiblePortals.size()), o.normX, o.normY, true, 0});
                break;
            default: break;
        }
    }
    MarkGridDirty();
    MarkDrawListStale();
}

void WorldModel::StepTick() {
    if (IsBattleEnded) return;
    // Raised first, so everything that runs in this tick sees the new number.
    SimulationTick += 1;
    // Flushed before the grid check, so a building added here is already part of the paths the
    // entities follow in this tick.
    PrePhysics.Flush(this, _executor);
    if (PathGrid) PathGrid->RebuildIfDirty(this);

    // The order matters: a shot steps after the creeps and summoners and so meets their positions
    // of this tick, not of the last.
    StepEntityList(Creeps);
    StepEntityList(Summoners);
    StepEntityList(Shoots);
    StepEntityList(Buildings);
    StepEntityList(TargetHouses);

    if (SpellController) SpellController->UpdatePhysics(this);
    if (OrbController) OrbController->UpdatePhysics(this);
    if (ManaController) ManaController->UpdatePhysics(this);
    if (WavesController) WavesController->UpdatePhysics(this);
    if (HudDisplayController) HudDisplayController->UpdatePhysics(this);

    StepEntityList(OtherObjects);
    if (CooldownController) CooldownController->UpdatePhysics(this);

    bool ended = false;
    if (EndGameEvaluator) {
        bool isVictory = false;
        if (EndGameEvaluator->Evaluate(this, isVictory)) {
            // The tick's hits and kills are still queued when the end is seen; apply them
            // so the last kill, its orb drop and its damage count in the results.
            PostPhysics.Flush(this, _executor);
            ended = true;
            // Set after the flush and before the event, so handlers find the world already marked
            // as ended and the result in place.
            IsBattleEnded = true;
            IsVictory = isVictory;
            // Subscribers get a copy, so a handler that resets the world does not change the
            // figures it is still reading.
            const LevelStatisticsData copy = Stats.Clone();
            Events.NotifyBattleFinished(isVictory, copy);
        }
    }
    if (!ended) {
        // In an ordinary tick, entities queued here enter the lists after the stepping is over and
        // take their first step in the next tick.
        PostPhysics.Flush(this, _executor);
        if (EffectsController) EffectsController->UpdatePhysics(this);
        RunHelpPoll();
    }
    MarkDrawListStale();
}

// While no topic comes up, the poller is asked 110 times (counter 40 to 149) and then no more
// until the counter is set back. The counter also rises while no poller is set, so one attached
// late has fewer asks left.
void WorldModel::RunHelpPoll() {
    const int32_t c = HelpPollTickCounter;
    if (c >= kHelpPollLimit) return;
    HelpPollTickCounter = c + 1;
    if (c < kHelpPollFirstAsk || !CombatHelpPoller) return;
    const int32_t topic = CombatHelpPoller(*this);
    if (topic > 0) {
        // Overrides the increment above. The next 15 calls (25 to 39) stay silent and the
        // sixteenth asks again, which spaces the topics out.
        HelpPollTickCounter = kHelpPollAfterTopic;
        Events.NotifyHelpTopicTriggered(topic);
    }
}

void WorldModel::StepEntityList(EntityList& list) {
    // The count is read again before every entry: a step may add to the list (which may
    // move its pointers, never the entities). Nothing is taken out of a list while the
    // entities step (removals wait in the post-physics queue), so the entry stays alive.
    for (size_t i = 0; i < list.size(); ++i) {
        BaseModel* entity = list[i].get();
        // Checked at the entity's own turn, so one that an earlier entity has just deactivated or
        // destroyed is passed over.
        if (entity && entity->IsActive && !entity->IsDestroyed) entity->UpdatePhysics(this);
    }
}

// The reference stays the same, but its contents change at the next read after a list change. The
// list shares ownership, so an entity taken out of the world lives on here until the rebuild.
const EntityList& WorldModel::DrawList() {
    if (_drawListStale) RebuildDrawList();
    return _drawList;
}

void WorldModel::RebuildDrawList() {
    _drawListStale = false;
    ++_drawListBuilds;
    _drawGather.clear();
    // The order of these lists is the tie-break for equal Y: a building comes before a creep on
    // the same line.
    for (const EntityList* list : {&Buildings, &Creeps, &Summoners, &TargetHouses, &OtherObjects})
        for (const auto& e : *list)
            if (IsDrawable(e)) _drawGather.push_back(e);

    // No-top before top, larger Y first, ties keep append order: a stable radix sort of
    // the Y keys, then a stable split by the top flag, so a crowded field costs linear time
    // and nothing is allocated.
    const size_t n = _drawGather.size();
    _drawKeys.resize(n);
    _drawKeysScratch.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const BaseModel& e = *_drawGather[i];
        _drawKeys[i] = DrawKey{DescendingOrderKey(e.Y), static_cast<uint32_t>(i), e.DrawOnTop()};
    }
    // One byte per pass, lowest first. Each pass keeps the order of equal bytes, and this is what
    // lets the later, higher bytes decide without undoing the earlier passes.
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        std::array<uint32_t, 257> start{};
        // Counting one place further on makes the running sum below yield the first slot of each
        // byte value. For bytes 2, 0, 2 the starts are 0 for value 0 and 1 for value 2, so the
        // entries land in slots 1, 0 and 2.
        for (const DrawKey& k : _drawKeys) ++start[((k.Order >> shift) & 0xFFu) + 1];
        for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (const DrawKey& k : _drawKeys) _drawKeysScratch[start[(k.Order >> shift) & 0xFFu]++] = k;
        _drawKeys.swap(_drawKeysScratch);
    }
    // After the last swap the sorted keys are in _drawKeys and the scratch is free to be
    // overwritten. Two passes in sorted order keep the Y order inside both groups.
    size_t placed = 0;
    for (const DrawKey& k : _drawKeys)
        if (!k.Top) _drawKeysScratch[placed++] = k;
    for (const DrawKey& k : _drawKeys)
        if (k.Top) _drawKeysScratch[placed++] = k;
    _drawKeys.swap(_drawKeysScratch);

    _drawList.clear();
    // Each index occurs once among the keys, so every gathered pointer can be moved out instead of
    // copied.
    for (const DrawKey& key : _drawKeys) _drawList.push_back(std::move(_drawGather[key.Index]));
    _drawGather.clear();
    // Shots follow everything else in their own list order, without regard to Y or the top flag.
    for (const auto& e : Shoots)
        if (IsDrawable(e)) _drawList.push_back(e);
}

void WorldModel::MarkGridDirty() {
    if (PathGrid) PathGrid->MarkDirty();
}

// The subject must not be null. It has its id and its place in the list before OnAddedToWorld
// runs, so the hook can already find it by id; subscribers hear of it last, once the hook is done.
void WorldModel::AddToList(EntityList& list, const std::shared_ptr<BaseModel>& subject, bool marksGridDirty) {
    if (subject->Id == 0) subject->Id = AllocateEntityId();
    list.push_back(subject);
    MarkDrawListStale();
    subject->OnAddedToWorld(this);
    if (marksGridDirty) MarkGridDirty();
    Events.NotifyEntityAdded(subject);
}

// Adds at once instead of through a queue, with the same id, hook and event as a queued addition.
// The path grid is not marked dirty here.
void WorldModel::InsertDirect(EntityList& list, const std::shared_ptr<BaseModel>& entity) {
    if (!entity) return;
    AddToList(list, entity, false);
}

// The hook runs before the search, even when the entity is not in the list. The result tells a
// real removal from a repeated one, and callers count and raise events only on true.
bool WorldModel::DestroyAndTakeOut(EntityList& list, const std::shared_ptr<BaseModel>& subject) {
    subject->OnDestroyed(this);
    auto it = std::find(list.begin(), list.end(), subject);
    if (it == list.end()) return false;
    list.erase(it);
    MarkDrawListStale();
    return true;
}

void WorldModel::RemoveFromList(EntityList& list, const std::shared_ptr<BaseModel>& subject) {
    if (DestroyAndTakeOut(list, subject)) Events.NotifyEntityRemoved(subject);
}

void WorldModel::ExecutePostAction(PostAction* action, WorldModel* /*world*/) {
    if (!action) return;
    // The handler comes before the range check and the null checks below, so it must cope with an
    // action that has no subject.
    if (CustomPostPhysicsHandler && CustomPostPhysicsHandler->HandleAction(action, this)) return;

    const int32_t type = static_cast<int32_t>(action->ActionType);
    if (type < 1 || type > 20) return;
    // Hold the entities: applying an action may recycle or replace what the action points at.
    const std::shared_ptr<BaseModel> subject = action->Subject;
    const std::shared_ptr<BaseModel> secondary = action->Secondary;

    switch (action->ActionType) {
        // The subject deals the hit and the secondary takes it. FloatArg is the damage offered and
        // OnDamage returns what was dealt: if 10 is offered and 6 returned, the statistics and
        // AfterDealingDamage both get 6. A target that an earlier action of the same flush has
        // destroyed is skipped.
        case PostActionType::ShootHit: {
            if (!subject || !secondary || !secondary->IsActive || secondary->IsDestroyed) return;
            subject->OnDealingDamage(secondary.get(), action->FloatArg, this);
            const float dealt = secondary->OnDamage(action->FloatArg, static_cast<gv::ElementType>(action->IntArg),
                                                    subject.get(), this);
            Stats.totalDamageDealt += dealt;
            subject->AfterDealingDamage(secondary.get(), dealt, this);
            return;
        }
        case PostActionType::FirePreparedSpell:
        case PostActionType::AddShoot:
            if (subject) AddToList(Shoots, subject, false);
            return;
        case PostActionType::RemoveShoot:
            if (subject) RemoveFromList(Shoots, subject);
            return;
        case PostActionType::KillCreep:
            // Two shots may queue a kill for the same creep; only the first finds it in the list,
            // so the kill, its mana and its orb count once.
            if (subject && DestroyAndTakeOut(Creeps, subject)) {
                Stats.monstersKilled += 1;
                Events.NotifyCreepKilled(subject, action->FloatArg, action->BoolArg);
                // Comes after the kill event, so listeners learn the cause before they are told
                // that the entity is gone.
                Events.NotifyEntityRemoved(subject);
            }
            return;
        case PostActionType::RemoveBuilding:
            if (subject && DestroyAndTakeOut(Buildings, subject)) {
                // Marked before the events, so a handler that asks for a rebuild gets one without
                // this building.
                MarkGridDirty();
                Events.NotifyBuildingDestroyed(subject, subject->HasProperty(EntityPropertyFlags::IsPortal),
                                               action->FloatArg);
                Events.NotifyEntityRemoved(subject);
            }
            return;
        case PostActionType::KillSummoner:
            if (subject) RemoveFromList(Summoners, subject);
            return;
        // Takes the creep out without counting a kill or raising OnCreepKilled.
        case PostActionType::RemoveCreep:
            if (subject) RemoveFromList(Creeps, subject);
            return;
        case PostActionType::AddCreep:
            if (subject) AddToList(Creeps, subject, false);
            return;
        case PostActionType::DeleteTargetHouse:
            if (subject && DestroyAndTakeOut(TargetHouses, subject)) {
                // Despite its name, this counter rises for target houses, not for buildings
                // removed above.
                Stats.towersLost += 1;
                MarkGridDirty();
                Events.NotifyTargetHouseDestroyed(subject);
                Events.NotifyEntityRemoved(subject);
            }
            return;
        case PostActionType::AddBuilding:
            if (subject) AddToList(Buildings, subject, true);
            return;
        case PostActionType::AddOther:
            if (subject) AddToList(OtherObjects, subject, false);
            return;
        case PostActionType::DeleteOther:
            if (subject) RemoveFromList(OtherObjects, subject);
            return;
        default:
            // CreateBorder, CreateMageShoot, CreateIceTower, AddBurn, SpawnLiches and
            // EnableLichPowerBuff belong to the post-physics handler.
            return;
    }
}

// A linear search through the lists, null when nothing matches. Entities still waiting in a queue
// are not found, while a destroyed one is found until its removal has been applied.
std::shared_ptr<BaseModel> WorldModel::FindEntityById(int32_t entityId) const {
    for (const EntityList* list : {&TargetHouses, &Buildings, &Creeps, &Summoners, &Shoots, &OtherObjects})
        for (const auto& e : *list)
            if (e && e->Id == entityId) return e;
    return nullptr;
}

int32_t WorldModel::CountActiveTargetHouses() const {
    int32_t count = 0;
    // Hp is tested as well, so a house brought to zero stops counting before its removal is
    // applied.
    for (const auto& e : TargetHouses)
        if (e && e->IsActive && !e->IsDestroyed && e->Hp > 0.f) ++count;
    return count;
}

// Only Buildings is searched, so an entity with the portal flag in another list does not count.
int32_t WorldModel::CountActivePortals() const {
    int32_t count = 0;
    for (const auto& e : Buildings)
        if (e && e->IsActive && !e->IsDestroyed && e->HasProperty(EntityPropertyFlags::IsPortal)) ++count;
    return count;
}

// Copies the state of the battle, not its wiring: queued actions, controllers, the help poller and
// event subscriptions are not carried over. The new world's constructor gives it an executor bound
// to itself.
std::unique_ptr<WorldModel> WorldModel::DeepClone() const {
    auto clone = std::make_unique<WorldModel>();
    clone->LevelId = LevelId;
    clone->LevelInfo = LevelInfo;
    clone->GameMode = GameMode;
    clone->SimulationTick = SimulationTick;
    clone->HelpPollTickCounter = HelpPollTickCounter;
    clone->IsBattleEnded = IsBattleEnded;
    clone->IsVictory = IsVictory;
    // The clone goes on numbering from where this world stands, so both hand out the same next id.
    clone->_nextEntityId = _nextEntityId;
    clone->Stats = Stats.Clone();
    for (const auto& tile : BackgroundTiles) clone->BackgroundTiles.push_back(tile.Clone());
    const std::pair<const EntityList*, EntityList*> lists[] = {
        {&Buildings, &clone->Buildings}, {&Creeps, &clone->Creeps},           {&Summoners, &clone->Summoners},
        {&Shoots, &clone->Shoots},       {&TargetHouses, &clone->TargetHouses}, {&OtherObjects, &clone->OtherObjects}};
    // Null entries are left out, so positions in a cloned list can differ from the source. The
    // entities are pushed directly, without OnAddedToWorld or an added event.
    for (const auto& [from, to] : lists)
        for (const auto& e : *from)
            if (e) to->push_back(e->DeepClone());
    for (const auto& m : EnterPoints) clone->EnterPoints.push_back(m.Clone());
    for (const auto& m : PossiblePortals) clone->PossiblePortals.push_back(m.Clone());
    return clone;  // its draw list is built when first read
}

}  // namespace gv
