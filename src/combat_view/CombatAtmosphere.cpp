/*
 * Ties the drifting biome motes and the lava and oasis effects to the battle's own clock. Ensure
 * looks both up, Initialize takes over their stepping, ConfigureLiquid turns the background tiles
 * into anchors, and Step then advances both until Teardown hands the stepping back. Either effect
 * may be absent, so each call checks its reference first.
 */
#include "combat_view/CombatAtmosphere.h"

#include <algorithm>
#include <span>

#include "combat_view/TerrainTileView.h"
#include "simulation/BackgroundTileModel.h"
#include "vfx/AmbientBiomeParticlesVFX.h"

namespace gv {

std::optional<LiquidAnchor> CombatAtmosphere::LiquidAnchorFor(const BackgroundTileModel& tile) {
    const bool lava = TerrainTileView::IsLavaTileKey(tile.ResourceKey);
    // A key that matches both tests counts as lava. The flag also goes into the anchor, where
    // false therefore means lava.
    const bool oasis = !lava && TerrainTileView::IsOasisWaterTileKey(tile.ResourceKey);
    if (!lava && !oasis) return std::nullopt;
    // Tile positions are fractions of a 480 by 800 field, and sizes are in dp at 1.5 px each, then
    // halved: 100 dp gives a half extent of 75 px, while 10 dp gives 7.5 and is raised to 16.
    return LiquidAnchor({tile.X * 480.f, tile.Y * 800.f}, std::max(tile.WidthDp * 1.5f * 0.5f, MinLiquidHalfExtentPx),
                        std::max(tile.HeightDp * 1.5f * 0.5f, MinLiquidHalfExtentPx), oasis);
}

void CombatAtmosphere::Ensure(engine::GameObject* effectsRoot, engine::GameObject* groundEffectsRoot) {
    if (!_ambientParticles) _ambientParticles = AmbientBiomeParticlesVFX::EnsureInScene(effectsRoot);
    if (!_liquidAtmosphere) _liquidAtmosphere = BiomeLiquidAtmosphereVFX::EnsureInScene(groundEffectsRoot);
}

void CombatAtmosphere::Initialize(std::string_view levelId, bool isElemental) {
    if (AmbientBiomeParticlesVFX* ambient = _ambientParticles.Get()) {
        ambient->SetExternalSimulationStepping(true);
        if (isElemental)
            ambient->SetPreset(BiomeAmbientPreset::TrialChaosMotes);
        else
            ambient->SetPresetForLevelId(levelId);
        ambient->SetPaused(false);
    }
    if (BiomeLiquidAtmosphereVFX* liquid = _liquidAtmosphere.Get()) {
        liquid->SetExternalSimulationStepping(true);
        liquid->SetPaused(false);
    }
}

void CombatAtmosphere::ConfigureLiquid(const std::vector<BackgroundTileModel>& tiles,
                                       engine::GameObject* groundEffectsRoot) {
    // Rebuilt from nothing, so laying out the ground again does not pile up anchors from the
    // previous map.
    _liquidAnchors.clear();
    for (const BackgroundTileModel& tile : tiles)
        if (const std::optional<LiquidAnchor> anchor = LiquidAnchorFor(tile)) _liquidAnchors.push_back(*anchor);
    if (!_liquidAtmosphere) _liquidAtmosphere = BiomeLiquidAtmosphereVFX::EnsureInScene(groundEffectsRoot);
    BiomeLiquidAtmosphereVFX* liquid = _liquidAtmosphere.Get();
    if (liquid == nullptr) return;
    liquid->SetExternalSimulationStepping(true);
    // An empty list is handed over too, and the span points into the member vector, not into a
    // local.
    liquid->ConfigureAnchors(std::span<const LiquidAnchor>(_liquidAnchors));
    liquid->SetPaused(false);
}

void CombatAtmosphere::Step(float dt) {
    if (AmbientBiomeParticlesVFX* ambient = _ambientParticles.Get()) ambient->StepSimulation(dt);
    if (BiomeLiquidAtmosphereVFX* liquid = _liquidAtmosphere.Get()) liquid->StepSimulation(dt);
}

void CombatAtmosphere::SetPaused(bool paused) {
    if (AmbientBiomeParticlesVFX* ambient = _ambientParticles.Get()) ambient->SetPaused(paused);
    if (BiomeLiquidAtmosphereVFX* liquid = _liquidAtmosphere.Get()) liquid->SetPaused(paused);
}

void CombatAtmosphere::Teardown(bool isDestroying) {
    if (AmbientBiomeParticlesVFX* ambient = _ambientParticles.Get()) {
        ambient->SetExternalSimulationStepping(false);
        // Clear is skipped while the scene is being destroyed; only the stepping flag is reset
        // then.
        if (!isDestroying) ambient->Clear();
    }
    if (BiomeLiquidAtmosphereVFX* liquid = _liquidAtmosphere.Get()) {
        liquid->SetExternalSimulationStepping(false);
        if (!isDestroying) liquid->Clear();
    }
}

}  // namespace gv
