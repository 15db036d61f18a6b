/*
 * Keeps the ads switch in GameConfig and, given a save service, in the saved settings;
 * interstitials call their close callback at once.
 */
#include "services/NoOpAdService.h"

#include "core/GameConfig.h"
#include "core/ISaveService.h"

namespace gv {

bool NoOpAdService::AdsEnabled() const { return GameConfig::ShowAds(); }

void NoOpAdService::SetAdsRemoved() {
    GameConfig::SetShowAds(false);
    if (_saveService == nullptr) return;
    _saveService->GlobalSettings().showAds = false;
    _saveService->SaveGlobalSettings();
}

void NoOpAdService::ShowInterstitial(std::function<void()> onClosed) {
    if (onClosed) onClosed();
}

}  // namespace gv
