#pragma once
// The three combat schools as small round medallions in a capsule under the playfield:
// the active school large with its glow, the ones that can be chosen medium, the others
// small and greyed. A tap on a medallion is reported with its school; what follows is the
// combat screen's business.
#include <array>

#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class SpriteRegistrySO;

class CombatSchoolMedallionBar : public engine::Component {
public:
    static constexpr engine::Vec2 BarAnchor{0.5f, 0.f};
    static constexpr engine::Vec2 BarAnchoredPosition{0.f, -38.f};
    static constexpr engine::Vec2 BarSize{148.f, 40.f};
    static constexpr float MedallionSize = 30.f;
    static constexpr float MedallionSpacing = 42.f;

    struct MedallionSlot {
        MagicSchool School = MagicSchool::None;
        engine::Ref<engine::RectTransform> Root;
        engine::Ref<engine::Image> DiscBg;
        engine::Ref<engine::Image> GlowRing;
        engine::Ref<engine::Image> IconImage;
        engine::Ref<engine::Image> GoldRim;
        engine::Ref<engine::Button> Button;
    };

    // How one medallion is drawn in one state.
    struct SlotLook {
        float scale = 1.f;
        bool interactable = true;
        bool glowEnabled = false;
        engine::Color glow{};
        engine::Color rim{};
        engine::Color icon{};
        engine::Color disc{};
    };
    static SlotLook ComputeSlotLook(MagicSchool school, bool isActive, bool isAvailable);

    // Raised with the school of a tapped medallion.
    engine::Multicast<MagicSchool> OnSchoolTapped;

    // Builds the bar once; the catalog may be absent.
    void Initialize(const SpriteRegistrySO* sprites);
    void ApplyState(MagicSchool activeSchool, bool fireAvailable, bool iceAvailable, bool deathAvailable);
    bool IsBuilt() const { return _built; }

    MagicSchool ActiveSchool() const { return _activeSchool; }
    const MedallionSlot& Slot(int index) const { return _slots.at(static_cast<size_t>(index)); }
    // Simulates a press of the medallion (as its button would).
    void TapSlot(int index);

private:
    void CreateSlot(int index, MagicSchool school, float offsetX, const SpriteRegistrySO* sprites,
                    std::initializer_list<const char*> iconKeys);
    void UpdateSlot(MedallionSlot& slot, bool isActive, bool isAvailable);
    void Redraw();

    std::array<MedallionSlot, 3> _slots{};
    MagicSchool _activeSchool = MagicSchool::Fire;
    bool _fireAvailable = true;
    bool _iceAvailable = false;
    bool _deathAvailable = false;
    bool _built = false;
};

}  // namespace gv
