#pragma once
// Builds the skills dialog's object tree (frame, hero ledger, tabs, rail, spell card and
// buttons) under a parent, wired to a SkillsDialogView. Art comes from the sprite catalog
// when one is registered, with the procedural look otherwise.
#include "engine/ui/RectTransform.h"

namespace gv {

class SkillsDialogView;
class StatsDisplayView;

class SkillsDialogTemplate {
public:
    static constexpr const char* RootName = "SkillsDialog";
    static constexpr float FrameWidth = 456.f;
    static constexpr float FrameHeight = 640.f;

    // The dialog's root is stretched over `parent`; the dialog starts inactive.
    static SkillsDialogView* Build(engine::RectTransform* parent);
    // The ledger alone (for the dialog, the shop and the locked-level dialog).
    static StatsDisplayView* BuildStatsDisplay(engine::RectTransform* parent);
};

}  // namespace gv
