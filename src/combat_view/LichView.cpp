/*
 * Draws a lich in one of three ways, chosen when its sprites are bound: large idle and cast clips,
 * a sheet of up to four poses, or one hit clip per direction. ConfigureLich clears the old
 * binding, binds by tier, then sets size and facing. After that SetAnimationFrame supplies the
 * cast frames from outside, while StepAnimationTick advances the idle loop, the follow-through and
 * the floating motion. Whatever the source of the frame, ApplyLevitationJuice works out the body's
 * offset, tilt and scale, and the wand tip is reported from the offsets it stores.
 */
#include "combat_view/LichView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/MonsterViewRules.h"
#include "core/Numeric.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/LichPowerBuffVFX.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr engine::Color CastFlourishRim{0.55f, 0.94f, 1.f, 1.f};

// A null clip counts as empty, so one test covers both a failed lookup and a list without frames.
int Count(const LichView::Clip* clip) { return clip ? static_cast<int>(clip->size()) : 0; }

// The second lookup is returned as it comes, possibly null or empty, so callers test it with
// Count.
const LichView::Clip* FramesOr(const SpriteRegistrySO* registry, const std::string& first, const std::string& second) {
    const auto* a = SpriteImageCache::GetFrames(registry, first);
    if (Count(a) > 0) return a;
    return SpriteImageCache::GetFrames(registry, second);
}

void StepIfPlaying(SpriteSheetAnimator* animator) {
    if (animator && animator->IsPlaying()) animator->StepTick();
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Pure rules

float LichView::GetTierVisualScale(LichTier tier) {
    switch (tier) {
        case LichTier::Medium: return 1.35f;
        case LichTier::Boss: return 1.65f;
        default: return 1.f;
    }
}

// The enlargement for large clips when the calibration gives no positive value of its own. It does
// not grow with the tier: the boss has the smallest.
float LichView::GetHdMultiFrameCanvasBoost(LichTier tier) {
    switch (tier) {
        case LichTier::Medium: return 1.62f;
        case LichTier::Boss: return 1.28f;
        default: return 1.55f;
    }
}

float LichView::TierRimStrength(LichTier tier) {
    switch (tier) {
        case LichTier::Medium: return 0.52f;
        case LichTier::Boss: return 0.65f;
        default: return 0.42f;
    }
}

const char* LichView::TierKeyPart(LichTier tier) {
    switch (tier) {
        case LichTier::Medium: return "t2";
        case LichTier::Boss: return "t3";
        default: return "t1";
    }
}

// Maps the simulation's cast frame, 0 to 15, onto a clip of any length. Sixteen frames map one to
// one. Shorter than 8, the clip is spread evenly: with 4 frames, frame 7 shows 1. Other lengths
// leave out the last two: with 12 frames, frame 15 shows 9, and 10 and 11 appear only after the
// cast.
int LichView::CastFrame(int frames, int simFrame, bool casting, int followThroughTicksLeft) {
    if (frames <= 0) return 0;
    const int f = std::clamp(simFrame, 0, 15);
    // Once the cast is over, the second to last frame shows while 6 or more ticks remain, then the
    // last one.
    if (!casting && followThroughTicksLeft > 0 && frames >= 8) return followThroughTicksLeft >= 6 ? frames - 2 : frames - 1;
    if (frames == 16) return f;
    if (frames < 8) return std::clamp(SafeFloorToInt(static_cast<double>(f) / 16.0 * frames), 0, frames - 1);
    // The last two frames are kept for the follow-through.
    return std::min((f * (frames - 2)) / 16, frames - 3);
}

// Scale of the spawn pop for the ticks left out of 10. It grows from 0.72 at 10 ticks to a peak of
// 1.08 at 65 percent of the way, then settles to 1. With 5 ticks left it is about 1, with 3 left
// about 1.07.
float LichView::PopScale(int ticks) {
    if (ticks <= 0) return 1.f;
    const float d = 1.f - static_cast<float>(ticks) / 10.f;
    if (d < 0.65f) return 0.72f + 0.36f * std::clamp(d / 0.65f, 0.f, 1.f);
    return 1.08f - 0.08f * std::clamp((d - 0.65f) / 0.35f, 0.f, 1.f);
}

// Pose order is front, side, back, cast. From frame 9 on the cast pose wins over the direction,
// provided the sheet has four poses; a pose the sheet lacks falls back to the front. Left and
// right share the side pose, and ShowPoseForFrame mirrors it for left.
int LichView::Pose2x2(AnimDirectionType direction, int frame, int poses) {
    int pose = 0;
    if (frame >= 9 && poses >= 4) pose = 3;
    else if (direction == AnimDirectionType::Back) pose = poses < 3 ? 0 : 2;
    else if (direction == AnimDirectionType::Left || direction == AnimDirectionType::Right) pose = poses < 2 ? 0 : 1;
    return std::clamp(pose, 0, std::max(poses - 1, 0));
}

engine::Vec2 LichView::WandTipOffset(AnimDirectionType direction, float w, float h) {
    switch (direction) {
        case AnimDirectionType::Back: return {0.24f * w, 0.16f * h};
        case AnimDirectionType::Left: return {-0.4f * w, 0.03f * h};
        case AnimDirectionType::Right: return {0.4f * w, 0.03f * h};
        default: return {0.36f * w, 0.f};
    }
}

// ------------------------------------------------------------------------------------------------
// Binding

void LichView::ClearBinding() {
    _hasActiveClip = _useHd2x2Sheet = _useHdMultiFrame = false;
    _animCalibration.reset();
    _hdMultiIdleCanvasBoost = _hdMultiHitCanvasBoost = 1.f;
    _hd2x2Frames = nullptr;
    _hdMultiIdleClip = _hdMultiHitClip = nullptr;
    _hitClips.fill(nullptr);
    _isAttacking = _activeMultiAttackMode = false;
    _currentAnimFrame = 0;
    _lastAttackSimFrame = -1;
    _attackFollowThroughTicks = 0;
    _multiIdleTickCounter = 0;
    ManualMainFrameDriven = false;
}

// The width and height passed in are ignored: the size comes from the tier. The tier is therefore
// stored first, since the binding, the size and the rim all read it.
void LichView::ConfigureLich(const SpriteRegistrySO* registry, LichTier tier, float worldX, float worldY, float,
                             float) {
    currentTier = tier;
    ClearBinding();
    const auto* go = GetGameObject();
    // The low six bits of the instance id give a starting phase from 0 to 13.23 radians, so liches
    // with different low bits do not bob in step. Id 5 starts at 1.05.
    _bobPhase = static_cast<float>(static_cast<int>((go ? go->InstanceId() : 0) & 63)) * 0.21f;
    ApplyCombatLitMaterialIfAvailable();
    if (registry) {
        BindSprites(registry);
        LichPowerBuffVFX* buff = powerBuffVfx.Get();
        const Clip* frames = SpriteImageCache::GetFrames(registry, "lich_power_buff");
        // Compares the frame lists themselves, so a view set up again with the same frames skips
        // SetFrames.
        if (buff != nullptr && Count(frames) > 0 && buff->buffFrames != *frames) buff->SetFrames(*frames);
    }
    EnsureContactShadow(ContactShadowProfile::LevitatingUnit, registry);
    const float size = TierSizePx(tier);
    SetWorldTransform(worldX, worldY, size, size, 0.f, false, false);
    // The restart is forced because binding large clips has already set the active flag, and a
    // plain call for an unchanged front direction would return at once.
    SetDirection(AnimDirectionType::Front, true);
    SetPersistentRimLight(FamiliarRimColor, TierRimStrength(tier));
    PulseRimLight(FamiliarRimColor, 0.95f, 14);
    _spawnPopTicks = 10;
    ConfigurePowerBuff();
    if (LichPowerBuffVFX* buff = powerBuffVfx.Get()) buff->SetSpellPower(0.f);
    DisableAutoStepOnChildAnimators();
}

void LichView::ConfigurePowerBuff() {
    if (LichPowerBuffVFX* buff = powerBuffVfx.Get())
        buff->ConfigureForLich(static_cast<int>(currentTier), logicalHeight, BaseSortingOrder());
}

void LichView::UpdateSortingOrder(float worldY) {
    // Comparing the order before and after the base call keeps the glow from being configured
    // again when the depth change leaves the order as it was.
    const int before = BaseSortingOrder();
    EntityViewBase::UpdateSortingOrder(worldY);
    // The glow sits one order below the lich wherever the lich moves in depth.
    if (BaseSortingOrder() != before) ConfigurePowerBuff();
}

// Tries the richest art first. An idle or cast clip of more than 4 frames selects the large-clip
// route. Otherwise the keys are tried from the tier's own to the plain "lich", and the first with
// a small sheet or an animation set ends the search.
void LichView::BindSprites(const SpriteRegistrySO* registry) {
    const std::string k = TierKeyPart(currentTier);
    const Clip* idle = FramesOr(registry, "familiar_" + k + "_anim_idle", "lich_" + k + "_anim_idle");
    const Clip* cast = FramesOr(registry, "familiar_" + k + "_anim_hit", "lich_" + k + "_anim_hit");
    if (Count(idle) > 4 || Count(cast) > 4) {
        // Each clip stands in for the other if that one is too short, so both pointers are set
        // from here on. With 3 idle and 16 cast frames, the cast clip also serves as the idle.
        _hdMultiIdleClip = Count(idle) > 4 ? idle : cast;
        _hdMultiHitClip = Count(cast) > 4 ? cast : idle;
        _useHdMultiFrame = true;
        _useHd2x2Sheet = false;
        _animCalibration = MonsterAnimCalibrationSO::ResolveActiveEntry("familiar_" + k);
        _hdMultiIdleCanvasBoost = _hdMultiHitCanvasBoost = GetHdMultiFrameCanvasBoost(currentTier);
        if (_animCalibration && _animCalibration->enabled) {
            // A zero or negative calibration value means no override and keeps the tier's boost.
            if (_animCalibration->walkCanvasBoost > 0.f) _hdMultiIdleCanvasBoost = _animCalibration->walkCanvasBoost;
            if (_animCalibration->hitCanvasBoost > 0.f) _hdMultiHitCanvasBoost = _animCalibration->hitCanvasBoost;
        }
        ManualMainFrameDriven = false;
        ApplyLargeClipState(true);
        return;
    }
    for (const std::string& key : {"familiar_" + k, "lich_" + k, std::string("lich")}) {
        if (auto entry = registry->GetEntry(key); entry && !entry->frames.empty() && entry->frames.size() <= 4) {
            BindAs2x2(*SpriteImageCache::GetFrames(registry, key));
            return;
        }
        auto set = registry->GetMonsterAnimSet(key);
        if (!set) continue;
        // The slots follow the numeric values of AnimDirectionType, because SetDirection uses the
        // direction as the index.
        for (size_t d = 0; d < 4; ++d)
            _hitClips[d] = SpriteImageCache::GetFrames(registry, set->GetHitKey(static_cast<int32_t>(d)));
        const int front = Count(_hitClips[0]);
        // A front clip of 1 to 4 frames is treated as a pose sheet; a longer one leaves the view
        // on the clips per direction.
        if (front >= 1 && front <= 4) BindAs2x2(*_hitClips[0]);
        return;
    }
}

// Keeps a pointer to the caller's list, which must outlive the binding. Play followed by Stop
// loads the poses without letting them run, since ShowPoseForFrame picks the pose.
void LichView::BindAs2x2(const Clip& poses) {
    _hd2x2Frames = &poses;
    _useHd2x2Sheet = true;
    ManualMainFrameDriven = true;
    if (auto* animator = SheetAnimator()) {
        animator->Play(poses, SpriteSheetPlayMode::Loop, attackFrameTicks, 180, nullptr, false, std::nullopt);
        animator->Stop(false);
    }
}

// ------------------------------------------------------------------------------------------------
// Facing and frames

void LichView::SetDirection(AnimDirectionType direction, bool forceRestart) {
    if (_hasActiveClip && !forceRestart && direction == _currentDir) return;
    _currentDir = direction;
    const bool mirrored = direction == AnimDirectionType::Left;
    auto* body = MainRenderer();
    auto* animator = SheetAnimator();
    if (_useHdMultiFrame) {
        if (body) body->flipX = mirrored;
        if (animator) animator->SetFlipX(mirrored);
        // A plain turn only flips the body and refreshes its offset, so the clip goes on from its
        // current frame. The flip is set beforehand because ApplyLevitationJuice reads it to
        // mirror the anchor offset.
        if (forceRestart || !_hasActiveClip) ApplyLargeClipState(true);
        else ApplyLevitationJuice();
        _hasActiveClip = true;
        return;
    }
    if (_useHd2x2Sheet && Count(_hd2x2Frames) > 0) {
        _hasActiveClip = true;
        ShowPoseForFrame();
        return;
    }
    const Clip* clip = _hitClips[static_cast<size_t>(std::clamp(static_cast<int>(direction), 0, 3))];
    // A direction without a clip borrows the front one. If that is empty too, or there is no
    // animator, the active flag is left alone.
    if (Count(clip) == 0) clip = _hitClips[0];
    if (Count(clip) > 0 && animator) {
        animator->Play(*clip, SpriteSheetPlayMode::Loop, attackFrameTicks, 180, nullptr, false, std::nullopt);
        animator->Stop(false);
        animator->SetFrame(0);
        _hasActiveClip = true;
        FitSpriteRendererToSize(body, logicalWidth * _visualScalePulse, logicalHeight * _visualScalePulse, true);
    }
}

void LichView::SetAnimationFrame(int frameIndex, bool isAttacking) {
    // Read before the flag is overwritten, as the end of a cast shows only in the change from true
    // to false.
    const bool wasCasting = _isAttacking;
    _currentAnimFrame = frameIndex;
    _isAttacking = isAttacking;
    if (_useHdMultiFrame) {
        if (isAttacking) {
            _attackFollowThroughTicks = 0;
            _lastAttackSimFrame = frameIndex;
        } else if (wasCasting && _lastAttackSimFrame > 11 && Count(_hdMultiHitClip) > 7) {
            // Cleared so that one cast starts just one follow-through.
            _lastAttackSimFrame = -1;
            _attackFollowThroughTicks = FollowThroughTicks;
        }
        if (!isAttacking && _attackFollowThroughTicks <= 0) _lastAttackSimFrame = -1;
        ApplyLargeClipState(false);
        return;
    }
    if (_useHd2x2Sheet && Count(_hd2x2Frames) > 0) {
        ShowPoseForFrame();
        return;
    }
    if (auto* animator = SheetAnimator()) {
        // The clips per direction take the frame number as it comes; CastFrame serves only the
        // large clips.
        animator->SetFrame(frameIndex);
        FitSpriteRendererToSize(MainRenderer(), logicalWidth * _visualScalePulse, logicalHeight * _visualScalePulse,
                                true);
    }
}

// Needs a non-empty pose list, which both callers check, because the list is dereferenced here
// without a test.
void LichView::ShowPoseForFrame() {
    auto* body = MainRenderer();
    if (!body) return;
    const int poses = Count(_hd2x2Frames);
    const int pose = Pose2x2(_currentDir, _currentAnimFrame, poses);
    auto* animator = SheetAnimator();
    // The animator is used only if its frame count matches the sheet. Otherwise the sprite is
    // written to the body directly, and an empty slot leaves the previous picture in place.
    if (animator && animator->FrameCount() == poses) animator->SetFrame(pose);
    else if (const auto& sprite = (*_hd2x2Frames)[static_cast<size_t>(pose)]) body->sprite = sprite;
    body->flipX = _currentDir == AnimDirectionType::Left;
    FitSpriteRendererToSize(body, logicalWidth * _visualScalePulse, logicalHeight * _visualScalePulse, true);
}

// Switches between two modes. During a cast or its follow-through the animator is halted and the
// frame set by hand; otherwise the idle clip loops by itself. The clip is bound again only on a
// change of mode or when forced, so repeated calls within a cast just move the frame and repeated
// idle calls do not restart the loop.
void LichView::ApplyLargeClipState(bool forceRebind) {
    const bool mirrored = _currentDir == AnimDirectionType::Left;
    auto* body = MainRenderer();
    auto* animator = SheetAnimator();
    if (_isAttacking || _attackFollowThroughTicks > 0) {
        const Clip* clip = _hdMultiHitClip ? _hdMultiHitClip : _hdMultiIdleClip;
        if (Count(clip) == 0) return;
        const bool rebind = forceRebind || !_hasActiveClip || !_activeMultiAttackMode;
        _activeMultiAttackMode = true;
        ManualMainFrameDriven = true;
        _hasActiveClip = true;
        const int frame = CastFrame(Count(clip), _currentAnimFrame, _isAttacking, _attackFollowThroughTicks);
        if (animator) {
            if (rebind) {
                animator->Play(*clip, SpriteSheetPlayMode::Loop, MultiFrameIdleTicks, 180, nullptr, mirrored,
                               std::nullopt);
                animator->Stop(false);
            }
            animator->SetFlipX(mirrored);
            animator->SetFrame(frame);
        } else if (body && (*clip)[static_cast<size_t>(frame)]) {
            body->sprite = (*clip)[static_cast<size_t>(frame)];
        }
        if (body) body->flipX = mirrored;
        ApplyCompositeTint();
    } else {
        const Clip* clip = _hdMultiIdleClip ? _hdMultiIdleClip : _hdMultiHitClip;
        if (Count(clip) == 0) return;
        const bool rebind = forceRebind || !_hasActiveClip || _activeMultiAttackMode;
        _activeMultiAttackMode = false;
        ManualMainFrameDriven = false;
        _hasActiveClip = true;
        if (rebind) {
            // Starts the hand-stepped idle from its first frame as well, for when no animator is
            // playing.
            _multiIdleTickCounter = 0;
            if (animator) {
                animator->Play(*clip, SpriteSheetPlayMode::Loop, MultiFrameIdleTicks, 180, nullptr, mirrored,
                               std::nullopt);
            } else if (body && clip->front()) {
                body->sprite = clip->front();
            }
            ApplyCompositeTint();
        } else if (animator) {
            animator->SetFlipX(mirrored);
        }
        if (body) body->flipX = mirrored;
    }
    // Comes after the flip in both modes, because the sideways anchor offset takes its sign from
    // it.
    ApplyLevitationJuice();
}

// ------------------------------------------------------------------------------------------------
// Tick, levitation and transform

void LichView::StepAnimationTick() {
    if (_useHdMultiFrame && !_isAttacking) {
        if (_attackFollowThroughTicks > 0) {
            // Counting down before drawing lets the last tick reach 0, and ApplyLargeClipState
            // then goes back to the idle clip in that same tick.
            --_attackFollowThroughTicks;
            ApplyLargeClipState(false);
        } else {
            ++_multiIdleTickCounter;
            auto* animator = SheetAnimator();
            auto* body = MainRenderer();
            const bool mirrored = _currentDir == AnimDirectionType::Left;
            if (animator && animator->IsPlaying()) {
                animator->StepTick();
            } else if (body && Count(_hdMultiIdleClip) > 0) {
                // Without a playing animator the idle is stepped by hand, each frame held for
                // MultiFrameIdleTicks ticks and the index wrapped at the end of the clip.
                const int frame = (_multiIdleTickCounter / MultiFrameIdleTicks) % Count(_hdMultiIdleClip);
                if (const auto& sprite = (*_hdMultiIdleClip)[static_cast<size_t>(frame)]) body->sprite = sprite;
            }
            if (body) body->flipX = mirrored;
        }
    }
    StepIfPlaying(auraAnimator.Get());
    StepIfPlaying(burnAnimator.Get());
    StepIfPlaying(slowAnimator.Get());
    if (LichPowerBuffVFX* buff = powerBuffVfx.Get(); buff != nullptr && buff->SpellPower() > 0.001f)
        buff->StepAnimationTick();
    StepCombatShaderTimers();
    // Without spell power a full bob takes about 60 ticks, at full power about 38.
    _bobPhase += 0.105f + 0.06f * _spellPower01;
    if (_spawnPopTicks > 0) --_spawnPopTicks;
    ApplyLevitationJuice();
}

// Makes the same choice as ApplyLevitationJuice, so a change to one has to be made in the other.
float LichView::GetEffectiveSpriteCanvasBoost() const {
    if (!_useHdMultiFrame) return 1.f;
    return IsAttacking() ? _hdMultiHitCanvasBoost : _hdMultiIdleCanvasBoost;
}

void LichView::ApplyLevitationJuice() {
    auto* body = MainRenderer();
    // The offset and tilt are written as local values, so a body on the root object is left alone;
    // writing there would replace the lich's own position.
    if (!body || !BodyOnChildNode()) return;
    // Large clips float at a quarter of the strength: the vertical bob is 1.3 px instead of 5.2.
    const float k = _useHdMultiFrame ? 0.25f : 1.f;
    const float s = std::sin(_bobPhase);
    float ox = 1.8f * std::cos(0.5f * _bobPhase) * k;
    float oy = 5.2f * s * k;
    _visualScalePulse = PopScale(_spawnPopTicks) * (1.f + 0.06f * _spellPower01);

    // A negative calibration value keeps the full lunge, and 0 switches the lunge off.
    float g = 1.f;
    if (_useHdMultiFrame && _animCalibration && _animCalibration->attackJuiceScale >= 0.f)
        g = _animCalibration->attackJuiceScale;
    if (_isAttacking && g > 0.0001f && _currentAnimFrame >= 11) {
        // The lunge covers frames 11 to 15 as half a sine wave: about 0.59 at 11, 0.95 at 12 and
        // 13, 0.59 at 14 and back to 0 at 15. At frame 12 and full strength the sideways push is
        // about 4.8 px times the direction's x.
        const float l =
            std::sin(std::clamp((static_cast<float>(_currentAnimFrame) - 10.f) / 5.f, 0.f, 1.f) * Pi);
        const engine::Vec2 dir = MonsterViewRules::DirectionVector(_currentDir);
        ox += k * g * l * 5.f * dir.x;
        oy += k * g * l * 4.f * dir.y;
        _visualScalePulse += 0.055f * g * k * l;
    }
    // Stored without the anchor correction below, so GetWandTipWorldPos follows the float and the
    // lunge but not the shift of the canvas.
    _visualOffsetX = ox;
    _visualOffsetY = oy;

    float boost = 1.f;
    float ax = 0.f;
    float ay = 0.f;
    if (_useHdMultiFrame) {
        const bool cast = IsAttacking();
        boost = cast ? _hdMultiHitCanvasBoost : _hdMultiIdleCanvasBoost;
        if (const auto* cal = _animCalibration.get()) {
            ax = cast ? cal->hitAnchorOffsetX : cal->walkAnchorOffsetX;
            ay = cast ? cal->hitAnchorOffsetY : 0.f;
        }
    }
    // Anchor offsets are shares of the logical size and grow with the boost, as the picture does:
    // 0.05 at a boost of 1.62 and a width of 100 gives 8.1 px. Facing left makes it -8.1; the sway
    // and lunge keep their sign, since the lunge already has its direction.
    float dx = std::abs(ax) > 0.0001f ? boost * ax * logicalWidth : 0.f;
    if (body->flipX) dx = -dx;
    const float dy = std::abs(ay) > 0.0001f ? boost * ay * logicalHeight : 0.f;
    auto* t = body->GetTransform();
    t->SetLocalPosition({dx + ox, dy + oy, 0.f});
    t->SetLocalRotation(k * 3.f * std::cos(0.65f * _bobPhase));
    FitSpriteRendererToSize(body, boost * logicalWidth * _visualScalePulse, boost * logicalHeight * _visualScalePulse,
                            true);
    // The height value runs from 0 to 1, or to 0.5 for large clips, and the shadow follows 60
    // percent of the sideways motion.
    if (auto* shadow = ContactShadow()) shadow->SetHeightBob((0.5f + 0.5f * s) * (_useHdMultiFrame ? 0.5f : 1.f), ox * 0.6f);
}

// The size passed in is ignored in favour of the tier's. The caller's flipX counts only for the
// clips per direction; the other two routes mirror by facing, so a move cannot turn the lich
// around.
void LichView::SetWorldTransform(float worldX, float worldY, float, float, float rotationDeg, bool flipX, bool flipY) {
    const bool mirrored = (_useHdMultiFrame || _useHd2x2Sheet) ? _currentDir == AnimDirectionType::Left : flipX;
    const float size = TierSizePx(currentTier);
    EntityViewBase::SetWorldTransform(worldX, worldY, size, size, rotationDeg, mirrored, flipY);
    ApplyLevitationJuice();
}

// ------------------------------------------------------------------------------------------------
// Rim, flourish and wand

void LichView::SetSpellPower(float spellPower01) {
    const float p = std::clamp(spellPower01, 0.f, 1.f);
    _spellPower01 = p;
    if (LichPowerBuffVFX* buff = powerBuffVfx.Get()) buff->SetSpellPower(p);
    if (p > 0.01f) {
        const engine::Color c{FamiliarRimColor.r + (PoweredRimColor.r - FamiliarRimColor.r) * p,
                              FamiliarRimColor.g + (PoweredRimColor.g - FamiliarRimColor.g) * p,
                              FamiliarRimColor.b + (PoweredRimColor.b - FamiliarRimColor.b) * p, 1.f};
        SetPersistentRimLight(c, 0.45f + 0.5f * p);
    } else {
        SetPersistentRimLight(FamiliarRimColor, TierRimStrength(currentTier));
    }
}

void LichView::TriggerCastFlourish() { PulseRimLight(CastFlourishRim, 0.95f, 10); }

// Built on the logical size, so neither the canvas boost nor the scale pulse moves the tip.
engine::Vec2 LichView::GetWandTipWorldPos() const {
    const engine::Vec3 p = GetTransform()->Position();
    const engine::Vec2 o = WandTipOffset(_currentDir, logicalWidth, logicalHeight);
    return {p.x + _visualOffsetX + o.x, p.y + _visualOffsetY + o.y};
}

// Clears the pop, offsets and power along with the binding, so the next use does not begin in the
// middle of a motion. The tier stays until ConfigureLich sets a new one.
void LichView::ResetForPool() {
    EntityViewBase::ResetForPool();
    ClearBinding();
    _currentDir = AnimDirectionType::Front;
    _spellPower01 = 0.f;
    _visualOffsetX = _visualOffsetY = 0.f;
    _visualScalePulse = 1.f;
    _spawnPopTicks = 0;
    if (LichPowerBuffVFX* buff = powerBuffVfx.Get()) buff->SetSpellPower(0.f);
}

}  // namespace gv
