#pragma once
// Keeps every screen and dialog looking right with missing or badly imported art: the
// shared palette and school accents, three procedural sprites (crisp ring, rounded
// plaque that nine-slices, soft glow), guards against stretched or mirrored images,
// sliced panels whose borders never eat the panel, and catalog lookups by candidate keys.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class SpriteRegistrySO;

class UiVisualGuard {
public:
    static constexpr engine::Color PaletteSlateBg{0.086f, 0.125f, 0.22f, 0.92f};
    static constexpr engine::Color PaletteSlateDark{0.055f, 0.082f, 0.145f, 0.95f};
    static constexpr engine::Color PaletteWarmGold{0.957f, 0.769f, 0.322f, 1.f};
    static constexpr engine::Color PaletteInkDark{0.118f, 0.078f, 0.149f, 1.f};
    static constexpr engine::Color PalettePyro{1.f, 0.416f, 0.102f, 1.f};
    static constexpr engine::Color PalettePyroGlow{1.f, 0.831f, 0.278f, 1.f};
    static constexpr engine::Color PaletteCryo{0.173f, 0.902f, 1.f, 1.f};
    static constexpr engine::Color PaletteCryoDeep{0.169f, 0.498f, 1.f, 1.f};
    static constexpr engine::Color PaletteSpirit{0.659f, 0.333f, 0.969f, 1.f};
    static constexpr engine::Color PaletteSpiritMint{0.369f, 0.918f, 0.831f, 1.f};
    static constexpr engine::Color PaletteTalentGold{0.961f, 0.773f, 0.259f, 1.f};

    static engine::Color GetSchoolAccentColor(MagicSchool school);

    static bool HasBorder(const engine::Sprite* sprite) { return sprite != nullptr && !sprite->border().IsZero(); }

    static void EnforceAspectSafe(engine::Image* image, bool allowFlipX, bool allowFlipY);
    static void EnforceUniformScale(engine::Transform* target, bool allowFlipX, bool allowFlipY);
    // Assigns the sprite when given; a bordered sprite makes the image sliced with
    // the adaptive multiplier. The scale is reset to 1 in every case.
    static void EnforceSlicedPanel(engine::Image* image, std::shared_ptr<engine::Sprite> slicedSprite = nullptr);

    static float ComputeAdaptivePpuMultiplier(const engine::Image* image);
    // The numeric rule behind it: the rectangle's size and the sprite's pixels and borders.
    static float ComputeAdaptivePpuMultiplier(engine::Vec2 rectSize, engine::Vec2 spritePixels,
                                              const engine::SpriteBorder& border);

    // The sprite of the first non-empty key the catalog holds; null when none does.
    static std::shared_ptr<engine::Sprite> TryResolveSprite(const SpriteRegistrySO* sprites,
                                                            const std::vector<std::string>& candidateKeys);

    // Made once per process; later calls return the same sprite.
    static std::shared_ptr<engine::Sprite> GetOrCreateRingSprite();
    static std::shared_ptr<engine::Sprite> GetOrCreateRoundedPlaqueSprite();
    static std::shared_ptr<engine::Sprite> GetOrCreateSoftGlowSprite();

    // Alpha of one pixel of each procedural sprite (pixel centres measured from the middle).
    static float RingAlpha(int i, int j);
    static float RoundedPlaqueAlpha(int i, int j);
    static float SoftGlowAlpha(int i, int j);

    // Forgets the cached sprites (process start and tests).
    static void ResetStaticState();
};

}  // namespace gv
