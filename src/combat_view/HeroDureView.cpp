/*
 * Draws the hero at a fixed anchor and animates the body, eyes and contact shadow from a small
 * pose machine. Initialize picks the art, from animated clips through still poses to the painted
 * fallback, and rewinds the state. Pulls, casts and victory then change the pose, while StepTick
 * advances the counters and eases lean and eye colour once per tick. The static rules turn that
 * state into plain numbers, and the Apply methods write them to the renderers. Frame choice runs
 * before the transform because the scale is fitted to the sprite being shown.
 */
#include "combat_view/HeroDureView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/EntityViewBase.h"
#include "core/Numeric.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Indexed by PoseSlot, so this order has to agree with the numbers of DurePoseState.
constexpr const char* PoseClipKeys[4] = {"dure_anim_idle", "dure_anim_pull", "dure_anim_cast", "dure_anim_victory"};
// Unlike the clip keys these are alternatives in order of preference, not one per pose: Initialize
// stops at the first that yields art.
constexpr const char* StillPoseKeys[4] = {"dure_poses", "hero_dure", "dure_combat", "dure"};

size_t PoseSlot(DurePoseState pose) { return static_cast<size_t>(std::clamp(static_cast<int>(pose), 0, 3)); }
bool Aiming(DurePoseState pose) { return pose == DurePoseState::Pulling || pose == DurePoseState::Casting; }
int Count(const SpriteImageCache::SpriteList* clip) { return clip ? static_cast<int>(clip->size()) : 0; }

// Finds the named child before creating it, so a repeated set-up reuses the node and its renderer.
engine::SpriteRenderer* ChildRenderer(engine::GameObject* owner, const char* name) {
    engine::GameObject* child = owner->FindChild(name);
    if (!child) child = engine::GameObject::Create(name, owner);
    auto* renderer = child->GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer : child->AddComponent<engine::SpriteRenderer>();
}

// Uniform scale that fits the sprite into a square of that side (1 for a sprite without size).
float FitSquare(const engine::SpriteRenderer* renderer, float side) {
    if (!renderer || !renderer->sprite) return 1.f;
    const engine::Vec2 size = renderer->sprite->Size();
    if (size.x <= 0.001f || size.y <= 0.001f) return 1.f;
    // The tighter side decides: a 100 x 200 sprite in a square of 50 gets 0.25, not 0.5.
    return std::min(side / size.x, side / size.y);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Pure rules

engine::Color HeroDureView::EyeColorFor(MagicSchool school) {
    if (school == MagicSchool::Ice) return EyeColorCryo;
    if (school == MagicSchool::Death) return EyeColorSpirit;
    return EyeColorPyro;
}

int HeroDureView::FlourishLength(int durationTicks, bool hasCastClip) {
    // A cast clip needs time to play through once.
    const int d = hasCastClip ? std::max(durationTicks, 32) : durationTicks;
    // At least one tick, so that StepTick has a count to run down and can end the cast. A request
    // for 20 ticks becomes 32 with a clip and stays 20 without; 0 becomes 1 without a clip.
    return std::max(d, 1);
}

// The result packs two things: x is a sideways shift and y a rotation. A target 70 units right of
// the anchor gives c = 0.5, so a shift of 8 and a rotation of -5.5; beyond 140 units the lean
// grows no further.
engine::Vec2 HeroDureView::LeanTarget(DurePoseState pose, float targetX, int tickCounter, bool hasVictoryClip) {
    if (Aiming(pose)) {
        const float c = std::clamp((targetX - AnchorWorldX) / 140.f, -1.f, 1.f);
        return {16.f * c, -11.f * c};
    }
    if (pose == DurePoseState::Victory)
        return {0.f, std::sin(0.22f * static_cast<float>(tickCounter)) * (hasVictoryClip ? 2.f : 8.f)};
    return {0.f, 0.f};
}

bool HeroDureView::MirrorFor(DurePoseState pose, bool wasMirrored, float targetX) {
    if (!Aiming(pose)) return false;
    // Two thresholds keep the figure from flickering between sides: it turns left below 210 and
    // turns back at 222, so a target at 215 leaves it as it was.
    return wasMirrored ? targetX < 222.f : targetX < 210.f;
}

float HeroDureView::EyeGlow(DurePoseState pose, int tickCounter) {
    // Steady while aiming; otherwise it pulses between 0.76 and 1.
    return Aiming(pose) ? 1.15f : 0.88f + 0.12f * std::sin(0.15f * static_cast<float>(tickCounter));
}

engine::Color HeroDureView::EyeTint(engine::Color eye, float glow) {
    // The aiming glow exceeds 1, so bright channels are capped here. Alpha is forced to 1 whatever
    // the eye colour holds.
    return {std::clamp(glow * eye.r, 0.f, 1.f), std::clamp(glow * eye.g, 0.f, 1.f), std::clamp(glow * eye.b, 0.f, 1.f),
            1.f};
}

// A cast is spread over its flourish, while other poses loop at a fixed pace. With 8 frames and 24
// of 32 ticks left, a quarter has passed and frame 2 shows. With no ticks left the product would
// be 8, hence the clamp to the last frame.
int HeroDureView::ClipFrame(DurePoseState pose, int frames, int poseTickCounter, int flourishTicks, int durationTicks) {
    if (frames <= 0) return 0;
    if (pose == DurePoseState::Casting) {
        const float left = std::clamp(static_cast<float>(flourishTicks) / static_cast<float>(std::max(durationTicks, 1)),
                                      0.f, 1.f);
        return std::clamp(SafeFloorToInt((1.f - left) * static_cast<float>(frames)), 0, frames - 1);
    }
    return (std::max(poseTickCounter, 0) / LoopTicksPerFrame) % frames;
}

DurePoseTransform HeroDureView::PoseTransform(DurePoseState pose, bool hasClip, int tickCounter, int poseTickCounter,
                                              int flourishTicks, int durationTicks, float sizePx) {
    const float t = static_cast<float>(tickCounter);
    // A half sine over the flourish: 0 at the start, 1 halfway and 0 at the end, so the cast's
    // lift begins and ends at rest.
    const float s = std::sin(
        std::clamp(static_cast<float>(flourishTicks) / static_cast<float>(std::max(durationTicks, 1)), 0.f, 1.f) * Pi);
    DurePoseTransform out;
    switch (pose) {
        case DurePoseState::Pulling:
            out.anchorFraction = PullAnchorOffsetX;
            if (hasClip) {
                // Enlarging the picture about its node pushes a point PullFootAnchorY of the size
                // below it further down; the first term lifts the node by that same amount. With a
                // boost of 1.2, an anchor of 0.4 and a size of 100 that is 8 units. The cast clip
                // is handled alike.
                out.heightOffset = (PullCanvasBoost - 1.f) * PullFootAnchorY * sizePx + 0.35f * std::sin(0.16f * t);
                out.sizeFactor = PullCanvasBoost;
            } else {
                out.heightOffset = 1.2f * std::sin(0.16f * t) - 3.f;
                out.sizeFactor = 1.03f;
            }
            break;
        case DurePoseState::Casting:
            out.anchorFraction = CastAnchorOffsetX;
            if (hasClip) {
                out.heightOffset = 0.5f * s + (CastCanvasBoost - 1.f) * CastFootAnchorY * sizePx;
                out.sizeFactor = CastCanvasBoost;
                out.shadowHeight = 0.15f * s;
            } else {
                out.heightOffset = 4.5f * s;
                out.sizeFactor = 1.f + 0.06f * s;
                out.shadowHeight = 0.55f * s;
            }
            break;
        case DurePoseState::Victory: {
            out.anchorFraction = VictoryAnchorOffsetX;
            if (hasClip) {
                // The body gets no offset here; the shadow alone follows a hump of 40 pose ticks,
                // peaking at 0.35 on tick 20.
                out.shadowHeight = 0.35f * std::sin((static_cast<float>(poseTickCounter % 40) / 40.f) * Pi);
            } else {
                // The absolute value turns the wave into repeated hops that touch down about every
                // 17 ticks.
                const float hop = std::abs(std::sin(0.18f * t));
                out.heightOffset = 11.f * hop;
                out.sizeFactor = 1.f + 0.06f * hop;
                out.shadowHeight = hop;
            }
            break;
        }
        default: {
            out.anchorFraction = IdleAnchorOffsetX;
            // Clips get a fainter breathing motion: about 0.4 units up and down instead of 2.2.
            const float k = hasClip ? 0.18f : 1.f;
            out.heightOffset = k * 2.2f * std::sin(0.08f * t);
            out.sizeFactor = 1.f + k * 0.015f * std::sin(0.08f * t);
            break;
        }
    }
    return out;
}

// ------------------------------------------------------------------------------------------------
// Set-up

void HeroDureView::EnsureRenderers() {
    auto* go = GetGameObject();
    if (!bodyRenderer) {
        bodyRenderer = ChildRenderer(go, "DureBody");
        // The lit material goes to a body renderer obtained here; one assigned beforehand keeps
        // its own.
        if (auto lit = EntityViewBase::ResolveSharedCombatLitMaterial()) bodyRenderer->SetSharedMaterial(lit);
    }
    if (auto* eyes = glowingEyesRenderer.Get()) {
        // The eyes are placed in local coordinates, so their node has to hang directly below the
        // hero. The second test covers a renderer on the hero's own node, which cannot become its
        // own child.
        if (eyes->GetGameObject()->Parent() != go && eyes->GetGameObject() != go) eyes->GetGameObject()->SetParent(go, false);
    } else {
        glowingEyesRenderer = ChildRenderer(go, "DureGlowingEyes");
    }
}

void HeroDureView::Initialize(const SpriteRegistrySO* registry, MagicSchool initialSchool) {
    auto* t = GetTransform();
    t->SetPosition({AnchorWorldX, AnchorWorldY, t->Position().z});
    EnsureRenderers();

    _poseFrames.clear();
    if (registry) {
        for (const char* key : StillPoseKeys) {
            // A list of frames is tried before a single sprite under the same key, and the first
            // key with either one wins.
            const auto* frames = SpriteImageCache::GetFrames(registry, key);
            if (Count(frames) > 0) {
                _poseFrames.assign(frames->begin(), frames->end());
                break;
            }
            if (auto still = SpriteImageCache::GetSprite(registry, key)) {
                _poseFrames.push_back(still);
                break;
            }
        }
    }
    // These are plain pointers to the cache's lists, not copies, so the lists must outlive their
    // use by this view. Clearing them first drops clips from an earlier call.
    _poseAnimClips.fill(nullptr);
    for (size_t i = 0; i < 4; ++i) {
        const auto* clip = SpriteImageCache::GetFrames(registry, PoseClipKeys[i]);
        // A single frame is no animation; such a slot stays null and the pose falls back to other
        // art.
        if (Count(clip) > 1) _poseAnimClips[i] = clip;
    }

    auto* body = bodyRenderer.Get();
    auto* eyes = glowingEyesRenderer.Get();
    // Must follow both searches above, since one still or one clip is enough to rule out the
    // painted figure.
    _usingProceduralFallback = _poseFrames.empty() && !HasAnyPoseAnimClip();
    if (_usingProceduralFallback) {
        if (body) body->sprite = GetOrCreateFallbackHoodSprite();
        if (eyes) {
            eyes->sprite = GetOrCreateFallbackEyesSprite();
            eyes->SetEnabled(true);
        }
    } else {
        // With clips but neither an idle clip nor still poses the body keeps what it shows.
        std::shared_ptr<engine::Sprite> first;
        if (const auto* idle = _poseAnimClips[0]) first = idle->front();
        else if (!_poseFrames.empty()) first = _poseFrames.front();
        if (body && first) body->sprite = first;
        // Disabled eyes are also skipped by the tint and transform steps, so the glow sprite
        // belongs to the fallback figure.
        if (eyes) eyes->SetEnabled(false);
    }

    if (!contactShadow) contactShadow = ContactShadowBinder::EnsureAttached(GetGameObject(), nullptr, registry);
    if (auto* shadow = contactShadow.Get())
        shadow->Configure(ContactShadowProfile::HeroDure, heroSizePx, heroSizePx, baseSortingOrder, registry);

    // The state is rewound before SetSchool and ApplyVisualTransform below, because both draw from
    // the pose and tick counters.
    _isPulling = _isFlippedLeft = false;
    _currentLeanX = _currentLeanAngle = 0.f;
    _pose = DurePoseState::Idle;
    _tickCounter = _poseTickCounter = 0;
    _castFlourishTicks = 0;
    SetSchool(initialSchool, true);

    // Caps the body at -2 and the eyes at -1, keeping both below order 0. A base of 5 gives -2 and
    // -1; a base of -10 gives -10 and -9.
    const int order = std::min(baseSortingOrder, -2);
    VfxMeshUtility::ConfigureSorting(body, sortingLayerName, order);
    VfxMeshUtility::ConfigureSorting(eyes, sortingLayerName, order + 1);
    if (auto* shadow = contactShadow.Get()) shadow->UpdateSortingOrder(order);
    ApplyVisualTransform();
}

void HeroDureView::SetSchool(MagicSchool school, bool immediate) {
    _activeSchool = school;
    _targetEyeColor = EyeColorFor(school);
    // Without this the displayed colour keeps its value and StepTick closes 22% of the gap per
    // tick, leaving about 8% after ten ticks.
    if (immediate) _currentEyeColor = _targetEyeColor;
    ApplyEyeTint();
}

// ------------------------------------------------------------------------------------------------
// Pose machine

const SpriteImageCache::SpriteList* HeroDureView::PoseClip(DurePoseState pose) const {
    const auto* clip = _poseAnimClips[PoseSlot(pose)];
    // Callers may treat a non-null result as having at least two frames, so front() and the frame
    // modulo are valid on it.
    return Count(clip) >= 2 ? clip : nullptr;
}

bool HeroDureView::HasPoseAnimClip(DurePoseState pose) const { return PoseClip(pose) != nullptr; }

bool HeroDureView::HasAnyPoseAnimClip() const {
    return std::any_of(_poseAnimClips.begin(), _poseAnimClips.end(), [](const auto* c) { return Count(c) >= 2; });
}

bool HeroDureView::HasAllPoseAnimClips() const {
    return std::all_of(_poseAnimClips.begin(), _poseAnimClips.end(), [](const auto* c) { return Count(c) >= 2; });
}

void HeroDureView::ChangePose(DurePoseState pose) {
    _pose = pose;
    // Reset before the frame is chosen, so a looping clip starts at its first frame. The lean is
    // left alone and eases over from the old pose.
    _poseTickCounter = 0;
    ApplyPoseFrame();
    ApplyVisualTransform();
}

// Repeated calls while pulling merely move the target. During victory the flag and target are
// still recorded, but the pose holds.
void HeroDureView::SetPulling(bool pulling, engine::Vec2 pocketWorldPos) {
    if (pulling) {
        _isPulling = true;
        _pullTargetWorld = pocketWorldPos;
        if (_pose != DurePoseState::Victory && _pose != DurePoseState::Pulling) ChangePose(DurePoseState::Pulling);
        return;
    }
    _isPulling = false;
    if (_pose == DurePoseState::Pulling)
        ChangePose(_castFlourishTicks > 0 ? DurePoseState::Casting : DurePoseState::Idle);
}

void HeroDureView::TriggerCastFlourish(engine::Vec2 castWorldPos, int durationTicks) {
    if (_pose == DurePoseState::Victory) return;
    _pullTargetWorld = castWorldPos;
    const int d = FlourishLength(durationTicks, HasPoseAnimClip(DurePoseState::Casting));
    // Both counters start equal, so progress begins at zero. The pulling flag is untouched, which
    // lets StepTick return to the pull afterwards.
    _castFlourishTicks = _castDurationTicks = d;
    ChangePose(DurePoseState::Casting);
}

// Victory has no countdown: SetPulling and TriggerCastFlourish leave the pose in place until
// ResetToIdle or Initialize ends it.
void HeroDureView::TriggerVictoryCheer() {
    _isPulling = _isFlippedLeft = false;
    _castFlourishTicks = 0;
    ChangePose(DurePoseState::Victory);
}

void HeroDureView::ResetToIdle() {
    _isPulling = _isFlippedLeft = false;
    _castFlourishTicks = 0;
    // Cleared before ChangePose, which writes the transform, so the figure snaps upright instead
    // of easing back.
    _currentLeanX = _currentLeanAngle = 0.f;
    ChangePose(DurePoseState::Idle);
}

void HeroDureView::StepTick() {
    ++_tickCounter;
    ++_poseTickCounter;
    if (_castFlourishTicks > 0) {
        --_castFlourishTicks;
        // The pose is checked because the countdown may also run out during a pull, which must not
        // be disturbed. Setting _pose directly is enough here, as the drawing steps follow at the
        // end of this tick.
        if (_castFlourishTicks == 0 && _pose == DurePoseState::Casting) {
            _poseTickCounter = 0;
            _pose = _isPulling ? DurePoseState::Pulling : DurePoseState::Idle;
        }
    }
    _currentEyeColor = {_currentEyeColor.r + (_targetEyeColor.r - _currentEyeColor.r) * 0.22f,
                        _currentEyeColor.g + (_targetEyeColor.g - _currentEyeColor.g) * 0.22f,
                        _currentEyeColor.b + (_targetEyeColor.b - _currentEyeColor.b) * 0.22f,
                        _currentEyeColor.a + (_targetEyeColor.a - _currentEyeColor.a) * 0.22f};
    const engine::Vec2 lean =
        LeanTarget(_pose, _pullTargetWorld.x, _tickCounter, HasPoseAnimClip(DurePoseState::Victory));
    // Each tick covers 24% of the remaining distance: toward a shift of 16 the lean goes 0, 3.84,
    // 6.76 and so on, without overshooting.
    _currentLeanX += (lean.x - _currentLeanX) * 0.24f;
    _currentLeanAngle += (lean.y - _currentLeanAngle) * 0.24f;
    ApplyPoseFrame();
    ApplyEyeTint();
    ApplyVisualTransform();
}

// ------------------------------------------------------------------------------------------------
// Drawing

void HeroDureView::ApplyPoseFrame() {
    auto* body = bodyRenderer.Get();
    // The painted figure has one sprite for all poses, so its motion comes from the transform
    // alone.
    if (!body || _usingProceduralFallback) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (const auto* clip = PoseClip(_pose)) {
        const int frame = ClipFrame(_pose, Count(clip), _poseTickCounter, _castFlourishTicks, _castDurationTicks);
        sprite = (*clip)[static_cast<size_t>(frame)];
    } else if (!_poseFrames.empty()) {
        // With fewer stills than poses the last one is repeated: given two, slots 1, 2 and 3 all
        // show the second.
        sprite = _poseFrames[std::min(PoseSlot(_pose), _poseFrames.size() - 1)];
    } else if (const auto* idle = PoseClip(DurePoseState::Idle)) {
        // No still poses and no clip for this pose: hold the idle clip's first frame.
        sprite = idle->front();
    }
    if (sprite) body->sprite = sprite;
}

void HeroDureView::ApplyEyeTint() {
    const float glow = EyeGlow(_pose, _tickCounter);
    if (auto* eyes = glowingEyesRenderer.Get(); eyes && eyes->Enabled()) eyes->color = EyeTint(_currentEyeColor, glow);
    auto* body = bodyRenderer.Get();
    if (!body) return;
    const auto& material = body->sharedMaterial();
    // Both rim properties are required; a body with a plain material gets no rim light and its
    // property block is not touched.
    if (!material || !material->HasProperty(GlintvaneShaderIds::RimColor) ||
        !material->HasProperty(GlintvaneShaderIds::RimStrength))
        return;
    // Starts from the renderer's current block so that values already set on the body are carried
    // along with the two written here.
    body->GetPropertyBlock(_bodyPropBlock);
    _bodyPropBlock.SetColor(GlintvaneShaderIds::RimColor, _currentEyeColor);
    // The clamp narrows the idle pulse, giving a strength of about 0.27 to 0.34 at rest and 0.71
    // while aiming.
    _bodyPropBlock.SetFloat(GlintvaneShaderIds::RimStrength,
                            std::clamp(glow, 0.8f, 1.2f) * (Aiming(_pose) ? 0.62f : 0.34f));
    body->SetPropertyBlock(_bodyPropBlock);
}

void HeroDureView::ApplyVisualTransform() {
    auto* body = bodyRenderer.Get();
    if (!body) return;
    const float size = heroSizePx;
    const bool hasClip = HasPoseAnimClip(_pose);
    const DurePoseTransform p =
        PoseTransform(_pose, hasClip, _tickCounter, _poseTickCounter, _castFlourishTicks, _castDurationTicks, size);
    // Decided before the anchor offset, whose sign depends on it. The previous side is passed in
    // because the rule depends on it between its two thresholds.
    _isFlippedLeft = MirrorFor(_pose, _isFlippedLeft, _pullTargetWorld.x);
    body->flipX = _isFlippedLeft;
    // The offset grows with the enlarged canvas, hence the size factor. Flipping mirrors the
    // picture but not its node, so the sign is reversed by hand; the lean is added afterwards
    // because it already carries its own direction.
    float anchorX = hasClip ? p.sizeFactor * p.anchorFraction * size : 0.f;
    if (_isFlippedLeft) anchorX = -anchorX;
    auto* bt = body->GetTransform();
    bt->SetLocalPosition({anchorX + _currentLeanX, p.heightOffset, 0.f});
    bt->SetLocalRotation(_currentLeanAngle);
    if (body->sprite) {
        const float k = FitSquare(body, p.sizeFactor * size);
        bt->SetLocalScale({k, k, 1.f});
    }
    if (auto* eyes = glowingEyesRenderer.Get(); eyes && eyes->Enabled()) {
        eyes->flipX = _isFlippedLeft;
        auto* et = eyes->GetTransform();
        // The eyes share the body's lean, bob and rotation but not its anchor offset, and sit 12%
        // of the hero's size higher.
        et->SetLocalPosition({_currentLeanX, p.heightOffset + 0.12f * size, 0.f});
        et->SetLocalRotation(_currentLeanAngle);
        const float k = FitSquare(eyes, p.sizeFactor * 0.36f * size);
        et->SetLocalScale({k, k, 1.f});
    }
    // The shadow follows 65% of the sideways lean, so it trails the body rather than sliding fully
    // with it.
    if (auto* shadow = contactShadow.Get()) shadow->SetHeightBob(p.shadowHeight, _currentLeanX * 0.65f);
}

engine::Vec2 HeroDureView::GetWandFocusWorldPos() const {
    // Follows the sideways lean but ignores bob, rotation and mirroring. At a size of 100 the
    // point lies 42 units above the anchor.
    return {AnchorWorldX + _currentLeanX, AnchorWorldY + 0.42f * heroSizePx};
}

}  // namespace gv
