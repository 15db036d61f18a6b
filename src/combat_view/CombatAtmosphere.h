#pragma once
// The battle's atmosphere: the biome's drifting motes over the field (fireflies, dust, embers,
// snow, wisps) and the embers and ripples over its lava and oasis tiles. Both components are
// found in the scene or made at battle start, survive battles, and advance only with the battle
// tick, so they freeze with a pause.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "vfx/BiomeLiquidAtmosphereVFX.h"

namespace engine {
class GameObject;
}

namespace gv {

class AmbientBiomeParticlesVFX;
struct BackgroundTileModel;

class CombatAtmosphere {
public:
    static constexpr float MinLiquidHalfExtentPx = 16.f;
    // The liquid under a background tile: lava (tested first) or oasis water, at the tile's
    // centre with half its drawn size (at least 16 px); none for any other ground.
    static std::optional<LiquidAnchor> LiquidAnchorFor(const BackgroundTileModel& tile);

    void Ensure(engine::GameObject* effectsRoot, engine::GameObject* groundEffectsRoot);
    // Battle start: stepped by the tick, the level's motes (the chaos motes in the elemental mode).
    void Initialize(std::string_view levelId, bool isElemental);
    // The ground is laid out: one anchor per liquid tile, none when the map has no liquid.
    void ConfigureLiquid(const std::vector<BackgroundTileModel>& tiles, engine::GameObject* groundEffectsRoot);
    void Step(float dt);
    void SetPaused(bool paused);
    // A replaced battle clears both; a scene going away only hands their stepping back.
    void Teardown(bool isDestroying);

    AmbientBiomeParticlesVFX* Ambient() const { return _ambientParticles.Get(); }
    BiomeLiquidAtmosphereVFX* Liquid() const { return _liquidAtmosphere.Get(); }
    const std::vector<LiquidAnchor>& LiquidAnchors() const { return _liquidAnchors; }

private:
    engine::Ref<AmbientBiomeParticlesVFX> _ambientParticles;
    engine::Ref<BiomeLiquidAtmosphereVFX> _liquidAtmosphere;
    std::vector<LiquidAnchor> _liquidAnchors;
};

}  // namespace gv
