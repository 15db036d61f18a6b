/*
 * Chooses a creep's art when it is bound and turns direction, attack flag and simulation frame
 * into the picture shown. Binding settles on one of four modes (large clips, still poses,
 * animation set clips or whisp), and the mode flags it leaves behind decide which path
 * SetAnimationState and SetWorldTransform take. A creep must therefore be bound before it is
 * animated. The clip lists are held as plain pointers, which ClearBinding drops before each new
 * binding and on return to the pool.
 */
#include "combat_view/MonsterView.h"

#include <algorithm>
#include <string>

#include "combat_view/ContactShadowBinder.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {

namespace {

bool HasFrames(const MonsterView::Clip* clip) { return clip && !clip->empty(); }
int FrameCount(const MonsterView::Clip* clip) { return clip ? static_cast<int>(clip->size()) : 0; }

// Gives 0 for a null registry or an unknown key, which BindMonsterSet takes as a sign to try the
// animation set.
int EntryFrameCount(const SpriteRegistrySO* registry, std::string_view key) {
    if (!registry) return 0;
    auto entry = registry->GetEntry(key);
    return entry ? static_cast<int>(entry->frames.size()) : 0;
}

ContactShadowProfile ProfileFor(MonsterArchetype archetype) {
    switch (archetype) {
        case MonsterArchetype::Heavy: return ContactShadowProfile::HeavyUnit;
        case MonsterArchetype::Fly: return ContactShadowProfile::FlyerUnit;
        case MonsterArchetype::Mage:
        case MonsterArchetype::Whisp: return ContactShadowProfile::LevitatingUnit;
        default: return ContactShadowProfile::GroundUnit;
    }
}

// Clamped so that an out-of-range direction still lands in the four-slot arrays: 7 becomes slot 3.
size_t Slot(AnimDirectionType d) { return static_cast<size_t>(std::clamp(static_cast<int>(d), 0, 3)); }

// These indices have to agree with the numeric values of AnimDirectionType, because clips are
// stored by these names and read back through Slot.
constexpr size_t Front = 0;
constexpr size_t Back = 1;
constexpr size_t Left = 2;
constexpr size_t Right = 3;

}  // namespace

// ------------------------------------------------------------------------------------------------
// Binding

void MonsterView::SeedJuicePhase(float factor) {
    const auto* go = GetGameObject();
    const int64_t id = go ? go->InstanceId() : 0;
    // Spreads creeps over 64 phases by the low six bits of the instance id, so neighbours do not
    // move in step. Id 70 gives 6, which with factor 0.19 is a phase of 1.14. Without a game
    // object the phase is 0.
    _juicePhase = static_cast<float>(static_cast<int>(id & 63)) * factor;
}

// Forgets the art but frees none of it, since the clips are not owned here; only the calibration
// reference is released. Archetype, key and whisp flags stay, so callers set those themselves.
void MonsterView::ClearBinding() {
    _hasActiveClip = _useHd2x2Sheet = _useHdMultiFrame = _currentMultiFrameFlipX = false;
    _hdMultiWalkCanvasBoost = _hdMultiHitCanvasBoost = 1.f;
    _animCalibration.reset();
    _hd2x2Frames = nullptr;
    _moveClips.fill(nullptr);
    _hitClips.fill(nullptr);
    _moveFlipX.fill(false);
    _hitFlipX.fill(false);
    _lastSimAnimIndex = -1;
}

// Tries the richest art first: large clips, then a small sheet under the key itself, then the
// animation set. The old binding is cleared before anything can return early, so a failed bind
// leaves no clips of the previous creep behind.
void MonsterView::BindMonsterSet(const SpriteRegistrySO* registry, std::string_view animKey,
                                 MonsterArchetype monsterArchetype) {
    archetype = monsterArchetype;
    monsterAnimKey = std::string(animKey);
    _isWhispMode = monsterArchetype == MonsterArchetype::Whisp;
    _isJoiningWhisp = _whispFacesLeftNative = _whispFlipX = false;
    drawOnTop = monsterArchetype == MonsterArchetype::Fly;
    ClearBinding();
    SeedJuicePhase(0.19f);
    ApplyCombatLitMaterialIfAvailable();
    EnsureContactShadow(ProfileFor(monsterArchetype), registry);
    if (!registry || animKey.empty()) return;

    std::string key(animKey);
    bool large = TryBindLargeClips(registry, key);
    // Borrowing happens only if the key has neither large clips, nor a set, nor an entry of its
    // own, so adding any of these ends it.
    if (!large && key == "mage_v" && !registry->GetMonsterAnimSet(key) && !registry->GetEntry(key)) {
        // The act-3 mage borrows the act-2 art until it has its own.
        large = TryBindLargeClips(registry, "mage_a");
        // With no large clips to borrow, the look-ups below go on under the borrowed key;
        // monsterAnimKey keeps the requested one.
        if (!large) key = "mage_a";
    }
    if (large) {
        _useHd2x2Sheet = false;
        _useHdMultiFrame = true;
        ManualMainFrameDriven = false;
    } else {
        const int entryFrames = EntryFrameCount(registry, key);
        // One to four frames are read as still poses. An entry with none, or with five or more,
        // goes on to the animation set.
        if (entryFrames >= 1 && entryFrames <= 4) {
            BindAs2x2(*SpriteImageCache::GetFrames(registry, key));
        } else {
            auto set = registry->GetMonsterAnimSet(key);
            if (!set) {
                engine::EngineLog::Warn("MonsterView", "MonsterAnimSetEntry not found for key '" + key + "'");
                return;
            }
            for (size_t d = 0; d < 4; ++d) {
                _moveClips[d] = SpriteImageCache::GetFrames(registry, set->GetMoveKey(static_cast<int32_t>(d)));
                _hitClips[d] = SpriteImageCache::GetFrames(registry, set->GetHitKey(static_cast<int32_t>(d)));
            }
            const int front = FrameCount(_moveClips[Front]);
            // A set whose front walk has at most four frames is also treated as poses; that one
            // list then serves every direction and the attack as well.
            if (front >= 1 && front <= 4) BindAs2x2(*_moveClips[Front]);
        }
    }
    SetBaseTint(engine::Color::White());
    // The forced restart shows the new art at once, and index -1 means no simulation frame is
    // driving it.
    SetAnimationState(AnimDirectionType::Front, false, true, 1.f, -1);
}

void MonsterView::BindAs2x2(const Clip& poses) {
    // Only the address is kept, so the list must outlive the binding; a temporary must not be
    // passed.
    _hd2x2Frames = &poses;
    _useHd2x2Sheet = true;
    ManualMainFrameDriven = true;
    if (auto* animator = SheetAnimator()) {
        // Handed over once so that a pose can be set by index; the sheet itself never runs.
        animator->Play(poses, SpriteSheetPlayMode::Loop, walkFrameTicks, 180, nullptr, false, std::nullopt);
        animator->Stop(false);
    }
}

bool MonsterView::TryBindLargeClips(const SpriteRegistrySO* registry, std::string_view key) {
    const std::string k(key);
    const Clip* mvF = SpriteImageCache::GetFrames(registry, k + "_anim_mv_f");
    const Clip* mvR = SpriteImageCache::GetFrames(registry, k + "_anim_mv_r");
    // One of the two walks needs more than four frames: 4 and 8 qualify, 4 and 4 do not. Returning
    // before any slot is written lets the caller try another key or another kind of art.
    if (FrameCount(mvF) <= 4 && FrameCount(mvR) <= 4) return false;
    const Clip* mvB = SpriteImageCache::GetFrames(registry, k + "_anim_mv_b");
    const Clip* mvL = SpriteImageCache::GetFrames(registry, k + "_anim_mv_l");

    // The check above guarantees that at least one of these two has frames, so the front slot is
    // filled and can back up the other directions.
    _moveClips[Front] = HasFrames(mvF) ? mvF : mvR;
    _moveClips[Back] = HasFrames(mvB) ? mvB : _moveClips[Front];
    _moveClips[Right] = HasFrames(mvR) ? mvR : _moveClips[Front];
    _moveFlipX.fill(false);
    if (HasFrames(mvL)) {
        _moveClips[Left] = mvL;
    } else {
        // Left borrows whatever the right slot holds, which may itself be the front walk, and is
        // drawn mirrored.
        _moveClips[Left] = _moveClips[Right];
        _moveFlipX[Left] = true;
    }

    const Clip* hitR = SpriteImageCache::GetFrames(registry, k + "_anim_hit_r");
    const Clip* hitF = SpriteImageCache::GetFrames(registry, k + "_anim_hit_f");
    const Clip* hitB = SpriteImageCache::GetFrames(registry, k + "_anim_hit_b");
    const Clip* hitL = SpriteImageCache::GetFrames(registry, k + "_anim_hit_l");
    // The right slot is filled first because the other three fall back on it. With no attack art
    // at all, every direction attacks with the right slot's walk clip, mirrored for left.
    _hitClips[Right] = HasFrames(hitR) ? hitR : HasFrames(hitF) ? hitF : _moveClips[Right];
    _hitClips[Front] = HasFrames(hitF) ? hitF : _hitClips[Right];
    _hitClips[Back] = HasFrames(hitB) ? hitB : _hitClips[Right];
    _hitFlipX.fill(false);
    if (HasFrames(hitL)) {
        _hitClips[Left] = hitL;
    } else {
        _hitClips[Left] = _hitClips[Right];
        _hitFlipX[Left] = true;
    }

    // Uses the key whose clips were found, so a creep with borrowed art also takes that art's
    // canvas boosts.
    _animCalibration = MonsterAnimCalibrationSO::ResolveActiveEntry(key);
    const MonsterCanvasBoosts boosts = MonsterViewRules::CanvasBoostsForKey(key, _animCalibration.get());
    _hdMultiWalkCanvasBoost = boosts.walk;
    _hdMultiHitCanvasBoost = boosts.hit;
    return true;
}

// Every result is a string literal, so the returned view stays valid for as long as the caller
// wants it. Element art falls back to a second name and finally to the plain whisp.
std::string_view MonsterView::ResolveWhispSpriteKey(const SpriteRegistrySO* registry, ElementType element,
                                                    bool isJoiningGroup) {
    if (isJoiningGroup) return registry && registry->GetEntry("prismatic_core") ? "prismatic_core" : "whisp_joining";
    if (!registry) return "whisp";
    auto firstOf = [registry](std::string_view a, std::string_view b) -> std::string_view {
        if (registry->GetEntry(a)) return a;
        if (registry->GetEntry(b)) return b;
        return "whisp";
    };
    switch (element) {
        case ElementType::Death: return firstOf("wisp_spirit", "whisp_death");
        case ElementType::Ice: return firstOf("wisp_ice", "whisp_ice");
        case ElementType::Fire: return firstOf("wisp_fire", "whisp_fire");
        default: return "whisp";
    }
}

void MonsterView::ConfigureWhisp(const SpriteRegistrySO* registry, ElementType element, bool isJoiningGroup) {
    _isJoiningWhisp = isJoiningGroup;
    _whispFacesLeftNative = _whispFlipX = false;
    ClearBinding();
    archetype = MonsterArchetype::Whisp;
    _isWhispMode = true;
    ManualMainFrameDriven = false;
    _whispElement = element;
    drawOnTop = isJoiningGroup;
    SeedJuicePhase(0.23f);
    ApplyCombatLitMaterialIfAvailable();
    EnsureContactShadow(ContactShadowProfile::LevitatingUnit, registry);

    const std::string_view key = ResolveWhispSpriteKey(registry, element, isJoiningGroup);
    monsterAnimKey = std::string(key);
    // This one sprite is treated as drawn facing left, which reverses the mirroring rule in
    // SetAnimationState; a joining whisp is not mirrored there.
    _whispFacesLeftNative = !isJoiningGroup && key == "wisp_spirit";
    _whispFlipX = false;

    auto* animator = SheetAnimator();
    if (registry && animator) {
        const Clip* clip = SpriteImageCache::GetFrames(registry, key);
        // Several frames run as a loop and a single one is shown as a still. If neither is found,
        // _hasActiveClip stays false as ClearBinding left it.
        if (FrameCount(clip) > 1) {
            animator->Play(*clip, SpriteSheetPlayMode::Loop, walkFrameTicks, 180, nullptr, false, std::nullopt);
            _hasActiveClip = true;
        } else if (auto still = SpriteImageCache::GetSprite(registry, key)) {
            animator->Stop(false);
            SetBaseSprite(still);
            _hasActiveClip = true;
        }
    }

    const engine::Color school = VfxMeshUtility::GetMagicSchoolColor(static_cast<int>(element), 1.f);
    // The two plain sprites get their element's colour from the tint; art made for an element
    // keeps its own colours under white. The rim light takes the school colour in both cases.
    const bool plain = key == "whisp" || key == "whisp_joining";
    SetBaseTint(plain ? school : engine::Color::White());
    SetPersistentRimLight(school, isJoiningGroup ? 0.55f : 0.4f);
    FitSpriteRendererToSize(MainRenderer(), logicalWidth, logicalHeight, true);
}

// ------------------------------------------------------------------------------------------------
// Animation state

const MonsterView::Clip* MonsterView::ClipFor(AnimDirectionType direction, bool attack) const {
    return (attack ? _hitClips : _moveClips)[Slot(direction)];
}

bool MonsterView::ClipMirrored(AnimDirectionType direction, bool attack) const {
    return (attack ? _hitFlipX : _moveFlipX)[Slot(direction)];
}

void MonsterView::SetAnimationState(AnimDirectionType direction, bool isAttacking, bool forceRestart, float slowFactor,
                                    int simAnimIndex) {
    _currentDir = direction;
    auto* body = MainRenderer();
    auto* animator = SheetAnimator();
    if (_isWhispMode) {
        if (_isJoiningWhisp) return;
        // Front and back leave the mirroring alone, so a whisp moving up or down keeps facing the
        // way it last did.
        if (direction != AnimDirectionType::Left && direction != AnimDirectionType::Right) return;
        // Art facing right is mirrored for Left (true != false). Art facing left is mirrored for
        // Right (false != true) and left as it is for Left.
        const bool mirrored = (direction == AnimDirectionType::Left) != _whispFacesLeftNative;
        if (mirrored != _whispFlipX) {
            _whispFlipX = mirrored;
            if (body) body->flipX = mirrored;
        }
        return;
    }
    _isAttacking = isAttacking;
    _lastSimAnimIndex = simAnimIndex;

    // Poses are chosen afresh on each call, so this path needs none of the restart bookkeeping
    // below.
    if (_useHd2x2Sheet && HasFrames(_hd2x2Frames)) {
        ManualMainFrameDriven = true;
        Pose2x2Sheet(direction, isAttacking, simAnimIndex);
        _hasActiveClip = true;
        return;
    }

    const int base = _useHdMultiFrame ? LargeClipFrameTicks : isAttacking ? attackFrameTicks : walkFrameTicks;
    const int ticks = MonsterViewRules::FrameTicks(slowFactor, base);
    // Called with unchanged state, this leaves the running loop alone; restarting each time would
    // hold the clip at its start. A slow that alters the tick count does restart it.
    const bool restart = forceRestart || !_hasActiveClip || ticks != _activeFrameTicks ||
                         direction != _lastDirectionApplied || isAttacking != _lastAttackApplied;
    const Clip* clip = ClipFor(direction, isAttacking);
    // Animation sets may lack a clip for some direction, and the front walk then stands in for it.
    if (!HasFrames(clip)) clip = _moveClips[Front];

    if (restart) {
        _lastDirectionApplied = direction;
        _lastAttackApplied = isAttacking;
        _activeFrameTicks = ticks;
        // Only large clips carry mirror flags, so set clips start unmirrored.
        const bool mirrored = _useHdMultiFrame && ClipMirrored(direction, isAttacking);
        _currentMultiFrameFlipX = mirrored;
        if (HasFrames(clip) && animator) {
            animator->Play(*clip, SpriteSheetPlayMode::Loop, ticks, 180, nullptr, mirrored, std::nullopt);
            if (body) body->flipX = mirrored;
            _hasActiveClip = true;
            ApplyCompositeTint();
            ApplyProceduralJuiceToMainRenderer();
        }
    }

    // During an attack with a known simulation frame the picture follows the simulation, so the
    // blow lands on the matching frame. Index -1 leaves the clip to run on its own.
    ManualMainFrameDriven = isAttacking && simAnimIndex >= 0;
    if (ManualMainFrameDriven && animator) {
        // If no clip was found, the index is mapped onto whatever the animator already holds.
        const int frames = HasFrames(clip) ? FrameCount(clip) : animator->FrameCount();
        animator->SetFrame(MonsterViewRules::AttackFrameForSimIndex(simAnimIndex, frames));
        if (_useHdMultiFrame && body) body->flipX = _currentMultiFrameFlipX;
        // The animator shows its own colour with each frame; the status tint goes back on top.
        ApplyCompositeTint();
    }
}

void MonsterView::Pose2x2Sheet(AnimDirectionType direction, bool attacking, int simIndex) {
    const int poses = FrameCount(_hd2x2Frames);
    const int pose = MonsterViewRules::Pose2x2(direction, attacking, simIndex, poses);
    auto* body = MainRenderer();
    if (!body) return;
    const auto& sprite = (*_hd2x2Frames)[static_cast<size_t>(pose)];
    auto* animator = SheetAnimator();
    // Equal frame counts are taken to mean that the animator holds this sheet; otherwise the
    // sprite is set directly, and a null pose leaves the last one showing.
    if (animator && animator->FrameCount() == poses) animator->SetFrame(pose);
    else if (sprite) body->sprite = sprite;
    body->flipX = direction == AnimDirectionType::Left;
    ApplyCompositeTint();
    // The fit is repeated with the current scale pulse, so changing the pose does not drop the
    // pulse.
    FitSpriteRendererToSize(body, logicalWidth * _currentUniformScalePulse, logicalHeight * _currentUniformScalePulse,
                            true);
}

float MonsterView::GetEffectiveHdMultiFrameCanvasBoost() const {
    if (!_useHdMultiFrame) return 1.f;
    // Walk and attack canvases can differ in padding, so the boost follows the attack flag; other
    // art modes use 1.
    return _isAttacking ? _hdMultiHitCanvasBoost : _hdMultiWalkCanvasBoost;
}

bool MonsterView::BodyMirrored() const {
    auto* body = MainRenderer();
    return body && body->flipX;
}

void MonsterView::SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg,
                                    bool flipX, bool flipY) {
    // The caller's flipX counts only for animation set clips. The other modes put their own
    // mirroring in its place, or the base call would undo what SetAnimationState chose.
    bool mirrored = flipX;
    if (_isWhispMode) mirrored = _whispFlipX;
    else if (_useHd2x2Sheet) mirrored = _currentDir == AnimDirectionType::Left;
    else if (_useHdMultiFrame) mirrored = _currentMultiFrameFlipX;
    EntityViewBase::SetWorldTransform(worldX, worldY, widthPx, heightPx, rotationDeg, mirrored, flipY);
    // Juice goes on after the base call, since it is an offset from the placement made there.
    ApplyProceduralJuiceToMainRenderer();
}

// ------------------------------------------------------------------------------------------------
// Anchors

engine::Vec2 MonsterView::GetStaffTipWorldPos() const {
    const engine::Vec3 p = GetTransform()->Position();
    // The tip follows the mirrored body and its bob. A 100 x 100 creep at (200, 300) with no
    // offset has it at (242, 304), or at (158, 304) when mirrored.
    const float side = 0.42f * logicalWidth;
    return {p.x + _currentVisualOffsetX + (BodyMirrored() ? -side : side),
            p.y + _currentVisualOffsetY + 0.04f * logicalHeight};
}

engine::Vec2 MonsterView::GetMeleeWeaponEdgeWorldPos() const {
    const engine::Vec3 p = GetTransform()->Position();
    // Unlike the staff tip, this point depends on the direction rather than the mirroring, and it
    // leaves out the visual offset.
    const engine::Vec2 edge = MonsterViewRules::MeleeEdgeOffset(_currentDir, logicalWidth, logicalHeight);
    return {p.x + edge.x, p.y + edge.y};
}

// ------------------------------------------------------------------------------------------------
// Pool

void MonsterView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _lastDirectionApplied = AnimDirectionType::Front;
    _lastAttackApplied = false;
    // Drops the clip pointers so that a pooled view holds no art between creeps. The archetype,
    // key and juice phase stay until the next binding replaces them.
    ClearBinding();
    _currentDir = AnimDirectionType::Front;
    _isAttacking = false;
    _isWhispMode = _isJoiningWhisp = _whispFacesLeftNative = _whispFlipX = false;
    ManualMainFrameDriven = false;
    _whispElement = ElementType::Neutral;
    _activeFrameTicks = walkFrameTicks;
    _currentVisualOffsetX = _currentVisualOffsetY = _currentVisualTiltDeg = 0.f;
    _currentShadowHeight = 0.f;
    _currentUniformScalePulse = 1.f;
    _shieldImpactPulse = 0.f;
    _eliteTierInForce = BossAuraTier::None;
    // The crown is only hidden, which leaves its renderer available to the next elite.
    if (auto* crown = _eliteCrownRenderer.Get()) crown->SetEnabled(false);
}

}  // namespace gv
