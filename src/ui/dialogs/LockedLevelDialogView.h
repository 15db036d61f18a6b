#pragma once
// Offers to unlock a level for its orb price. Unlock spends the orbs and records the
// level in one profile save; too few orbs bring the not-enough-orbs notice on top.
// Back closes every dialog (the level card beneath included).
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class StatsDisplayView;

class LockedLevelDialogView final : public BaseDialogView {
public:
    // The orb and hero-level panel, so the player sees the balance before spending: shown
    // with its plus-orbs button and refreshed at every show.
    engine::Ref<StatsDisplayView> statsDisplay;
    engine::Ref<engine::Text> messageText;
    engine::Ref<TmvButton> btnUnlock;
    engine::Ref<TmvButton> btnBack;

    const std::string& LevelId() const { return _levelId; }
    int OrbPrice() const { return _orbPrice; }

    void Awake() override;

protected:
    void OnShow(const std::any& payload) override;

private:
    void OnUnlockPressed();

    std::string _levelId;
    int _orbPrice = 0;
    std::function<void()> _onUnlocked;
};

}  // namespace gv
