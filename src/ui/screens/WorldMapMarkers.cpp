// The world map's markers: completed badges, beacons of available territories, the
// animated mode icon with its swap pulse and the skill tome's gem pulse.
#include <algorithm>
#include <cmath>

#include "core/IProgressService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiVisualGuard.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/screens/WorldMapScreen.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

engine::SpriteRenderer* MakeMarker(engine::GameObject* parent, const std::string& name, engine::Vec2 centre,
                                   std::shared_ptr<engine::Sprite> sprite, float targetPx, engine::Color color,
                                   int order) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition({centre.x, centre.y, 0.f});
    const float s = WorldMapScreen::ComputeUniformWorldScale(sprite.get(), targetPx);
    go->GetTransform()->SetLocalScale({s, s, 1.f});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->color = color;
    renderer->SetSortingLayerName(WorldMapScreen::OverlaySortingLayer);
    renderer->sortingOrder = order;
    return renderer;
}

void DestroyObject(const engine::Ref<engine::GameObject>& go) {
    if (go) engine::Destroy(go.Get());
}

template <class T>
void DestroyOwner(const engine::Ref<T>& component) {
    if (component) engine::Destroy(component->GetGameObject());
}

}  // namespace

engine::GameObject* WorldMapScreen::OverlayParent() const {
    return badgesContainer ? badgesContainer.Get() : GetGameObject();
}

void WorldMapScreen::SpawnCompletedBadge(engine::Vec2 centre, const std::string& levelId) {
    if (!completedBadgeSprite) return;
    _badgeRenderers.emplace_back(MakeMarker(OverlayParent(), "Done_" + levelId, centre, completedBadgeSprite,
                                            TargetMapStarSizePx, engine::Color::White(), 10));
}

void WorldMapScreen::SpawnAvailableBeacon(engine::Vec2 centre, const std::string& levelId, GameMode mode) {
    const engine::Color accent =
        mode == GameMode::Elemental ? UiVisualGuard::PaletteCryo : UiVisualGuard::PaletteWarmGold;
    const size_t k = _availableNodes.size();
    engine::GameObject* parent = OverlayParent();

    AvailableNodeVisual node;
    engine::SpriteRenderer* halo =
        MakeMarker(parent, "Beacon_" + levelId, centre, UiVisualGuard::GetOrCreateSoftGlowSprite(), TargetMapHaloSizePx,
                   {accent.r, accent.g, accent.b, 0.55f}, 7);
    engine::SpriteRenderer* ring =
        MakeMarker(parent, "NodePulseRing_" + levelId, centre, UiVisualGuard::GetOrCreateRingSprite(),
                   TargetMapNodeRimSizePx, {accent.r, accent.g, accent.b, 0.f}, 8);
    engine::GameObject* root = engine::GameObject::Create("NodeRoot_" + levelId, parent);
    root->GetTransform()->SetLocalPosition({centre.x, centre.y, 0.f});
    MakeMarker(root, "NodeDisc_" + levelId, {}, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite(), TargetMapNodeDiscSizePx,
               {0.07f, 0.11f, 0.21f, 0.92f}, 9);
    if (_sprites != nullptr) {
        if (auto icon = UiVisualGuard::TryResolveSprite(_sprites, {levelId + "_icon", "ic_skills_fire_small", "map_lvl_done"}))
            MakeMarker(root, "NodeIcon_" + levelId, {}, icon, TargetMapNodeIconSizePx, engine::Color::White(), 10);
    }
    engine::SpriteRenderer* rim = MakeMarker(root, "NodeRim_" + levelId, {}, UiVisualGuard::GetOrCreateRingSprite(),
                                             TargetMapNodeRimSizePx, accent, 11);

    node.NodeRoot = root;
    node.OuterGlow = halo;
    node.OuterGlowBaseScale = halo->GetTransform()->LocalScale().x;
    node.PulseRing = ring;
    node.PulseRingBaseScale = ring->GetTransform()->LocalScale().x;
    node.RimRenderer = rim;
    node.BaseAccent = accent;
    node.PhaseOffset = 0.85f * static_cast<float>(k);
    _availableNodes.push_back(node);
}

void WorldMapScreen::ClearGeneratedOverlays() {
    _lockedPolygonsBuffer.clear();
    if (WorldMapFogMesh* fog = fogMesh.Get()) fog->Rebuild(_lockedPolygonsBuffer);
    for (const auto& badge : _badgeRenderers) DestroyOwner(badge);
    _badgeRenderers.clear();
    for (const auto& node : _availableNodes) {
        DestroyObject(node.NodeRoot);
        DestroyOwner(node.OuterGlow);
        DestroyOwner(node.PulseRing);
    }
    _availableNodes.clear();
}

void WorldMapScreen::UpdateMapBeaconsAndPulse() {
    const float t = engine::Time::UnscaledTime();
    for (const auto& node : _availableNodes) {
        const engine::Color a = node.BaseAccent;
        const float e = EvaluateAvailableNodeBreathFactor(t, node.PhaseOffset);
        if (engine::GameObject* root = node.NodeRoot.Get()) {
            const float s = 1.f + NodeBreathMaxExtraScale * e;
            root->GetTransform()->SetLocalScale({s, s, 1.f});
        }
        if (engine::SpriteRenderer* rim = node.RimRenderer.Get()) {
            const float w = 0.45f * std::clamp(e, 0.f, 1.f);
            rim->color = {a.r + (1.f - a.r) * w, a.g + (1.f - a.g) * w, a.b + (1.f - a.b) * w, 1.f};
        }
        if (engine::SpriteRenderer* halo = node.OuterGlow.Get()) {
            const float s = node.OuterGlowBaseScale * (0.94f + 0.24f * e);
            halo->GetTransform()->SetLocalScale({s, s, 1.f});
            halo->color = {a.r, a.g, a.b, 0.42f + 0.44f * e};
        }
        if (engine::SpriteRenderer* ring = node.PulseRing.Get()) {
            const float p = EvaluateRipplePhase(t, node.PhaseOffset);
            const float s = node.PulseRingBaseScale * EvaluateRippleScaleFactor(p);
            ring->GetTransform()->SetLocalScale({s, s, 1.f});
            ring->color = {a.r + (1.f - a.r) * 0.25f, a.g + (1.f - a.g) * 0.25f, a.b + (1.f - a.b) * 0.25f,
                           EvaluateRippleAlpha(p)};
        }
    }

    TmvButton* mode = btnChangeMode.Get();
    if (_modeSwapPulseTimer > 0.f && mode != nullptr) {
        _modeSwapPulseTimer = std::max(_modeSwapPulseTimer - engine::Time::UnscaledDeltaTime(), 0.f);
        const float k = 1.f - _modeSwapPulseTimer / ModeSwapPulseSeconds;
        const float s = EvaluateSwapPulseScale(k);
        engine::Transform* tr = mode->GetTransform();
        tr->SetLocalScale({s, s, 1.f});
        tr->SetLocalRotation(_modeSwapPulseTimer > 0.f ? EvaluateSwapPulseRotation(k) : 0.f);
    }

    if (engine::Image* gem = _skillsUpgradePip.Get(); gem != nullptr && gem->GetGameObject()->ActiveInHierarchy()) {
        const float s = UiPolishAnimator::EvaluateBreathingScale(4.2f * t, 0.14f);
        gem->GetTransform()->SetLocalScale({s, s, 1.f});
        gem->color.a = UiPolishAnimator::EvaluateShimmerAlpha(4.2f * t, 0.72f, 1.f);
    }
}

void WorldMapScreen::UpdateModeIconAnimation() {
    TmvButton* button = btnChangeMode.Get();
    if (button == nullptr) return;
    const auto& frames = ModeFrames(ActiveMode());
    if (frames.size() < 2) return;
    const float before = _modeAnimAccum + engine::Time::UnscaledDeltaTime();
    _modeAnimFrame = AdvanceModeFrame(_modeAnimFrame, static_cast<int>(frames.size()), _modeAnimAccum,
                                      engine::Time::UnscaledDeltaTime());
    if (before < ModeAnimFrameDuration) return;
    const auto& sprite = frames[static_cast<size_t>(_modeAnimFrame) % frames.size()];
    if (sprite) button->SetSprites(sprite, sprite);
}

}  // namespace gv
