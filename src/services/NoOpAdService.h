#pragma once
// Shows no adverts; removing ads only switches the ads flag off.

#include "core/IAdService.h"

namespace gv {

class ISaveService;

class NoOpAdService : public IAdService {
public:
    explicit NoOpAdService(ISaveService* saveService) : _saveService(saveService) {}

    bool AdsEnabled() const override;
    void SetAdsRemoved() override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    void ShowBanner(bool) override {}
    float GetBannerHeightNormalized() const override { return 0.0f; }

private:
    ISaveService* _saveService;
};

}  // namespace gv
