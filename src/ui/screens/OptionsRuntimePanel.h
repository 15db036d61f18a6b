#pragma once
// The volume rows and switch chips the options screen makes for itself when its scene
// lacks the volume sliders: a slate panel near the bottom with the music and effects
// rows and four chips (effects, vibration, screen shake, sign-out).
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace gv {

struct OptionsVolumeRow {
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> caption, percent;
};

struct OptionsRuntimeChip {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
};

struct OptionsRuntimeControls {
    engine::Ref<engine::RectTransform> panel;
    OptionsVolumeRow music, effects;
    OptionsRuntimeChip effectsChip, vibrationChip, shakeChip, signOutChip;
};

class OptionsRuntimePanel {
public:
    static constexpr const char* PanelName = "ModernAudioFeelPanel";
    static constexpr engine::Vec2 ChipSize{190.f, 40.f};

    // Builds the panel under `parent` with labels in `font` (empty: the default family).
    // Builds nothing and returns false when there is no parent, or it holds or lies in one.
    static bool Build(engine::RectTransform* parent, const std::string& font, OptionsRuntimeControls& out);

private:
    static OptionsVolumeRow BuildRow(engine::RectTransform* panel, const char* name, float y, engine::Color fill,
                                     const std::string& font);
    static OptionsRuntimeChip BuildChip(engine::RectTransform* panel, const char* name, engine::Vec2 position,
                                        const std::string& font);
};

}  // namespace gv
