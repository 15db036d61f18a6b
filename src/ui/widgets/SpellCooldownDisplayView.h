#pragma once
// The battle HUD's running ultimate cooldowns: one round medallion per cooldown in a grid of
// three columns from the top left, each with the spell icon under a dark radial wedge that
// shrinks clockwise from the top, a rim tinted toward the school, the whole seconds left and
// a badge with the rune gesture that casts the spell. Also owns the process-wide solid white
// disc sprite that round backdrops, pips and badges across the UI are drawn with.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ActiveCooldownEntry.h"

namespace gv {

class SpriteRegistrySO;

class SpellCooldownDisplayView : public engine::Component {
public:
    static constexpr float IconSize = 58.f;
    static constexpr float ColumnX = 42.f;
    static constexpr float StartY = 746.f;
    static constexpr float HorizontalStepX = 64.f;
    static constexpr float VerticalStepY = -66.f;
    static constexpr int MaxPerRow = 3;
    static constexpr float IconAlpha = 0.96f;
    static constexpr float RadialOverlayAlpha = 0.48f;
    static constexpr int MaxSimultaneousUltis = 9;
    static constexpr engine::Color WedgeColor{0.05f, 0.08f, 0.16f, RadialOverlayAlpha};
    static constexpr int SecondsOutlinePx = 2;  // as the floating orb numbers

    // One medallion; fields authored with the scene or made by the first decoration.
    struct CooldownSlotWidget {
        engine::Ref<engine::RectTransform> root;
        engine::Ref<engine::Image> spellIconImage;
        engine::Ref<engine::Image> radialWedgeImage;
        engine::Ref<engine::Image> discBackdropImage;
        engine::Ref<engine::Image> goldRimImage;
        engine::Ref<engine::Image> runeSymbolIconImage;
        engine::Ref<engine::Text> runeSymbolText;
        engine::Ref<engine::Text> secondsText;
        bool decorated = false;
    };

    std::vector<CooldownSlotWidget> slotPool;

    SpellCooldownDisplayView();

    // Shows the running cooldowns (entries with no time left are skipped); null shows none.
    void SetCooldowns(const std::vector<ActiveCooldownEntry>* entries);
    void SetCooldowns(const std::vector<ActiveCooldownEntry>& entries) { SetCooldowns(&entries); }
    void ClearAll();
    // For a scene built in code: the nine medallion slots (icon with its wedge child) under the
    // display's own object, hidden until a cooldown fills them; the rest is decorated on first use.
    void BuildSlotPool();

    // The 64 x 64 white disc with a one-pixel soft edge, made once per process.
    static std::shared_ptr<engine::Sprite> GetOrCreateSolidDiscSprite();
    // Alpha (0..255) of one disc pixel.
    static int SolidDiscAlpha(int row, int column);
    static void ResetStaticState();

    // Numeric rules of a slot.
    static engine::Vec2 SlotPosition(int index);
    static int SecondsLeft(int remainingFrames);
    static float WedgeFill(int remainingFrames, int totalFrames);
    static engine::Color RimColor(MagicSchool school);
    static std::string GestureSpriteKey(int spellType);  // "" when the type has no gesture
    static const char* GestureGlyph(int spellType);

    // The entries being shown, in display order.
    const std::vector<ActiveCooldownEntry>& ShownEntries() const { return _sortedBuffer; }

    void Awake() override;

private:
    void ConfigureSlotDefaults(CooldownSlotWidget& slot);
    void EnsureMedallionDecoration(CooldownSlotWidget& slot);
    void ApplyEntry(CooldownSlotWidget& slot, const ActiveCooldownEntry& entry, int index);
    std::shared_ptr<engine::Sprite> ResolveGestureSprite(int spellType) const;

    std::vector<ActiveCooldownEntry> _sortedBuffer;
    const SpriteRegistrySO* _sprites = nullptr;
    std::string _cachedFont;
    bool _fontCached = false;
};

}  // namespace gv
