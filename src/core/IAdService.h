/*
 * Separates callers from the ad implementation; the virtual destructor lets an owner delete one
 * through this interface.
 */
#pragma once

#include <functional>

namespace gv {

class IAdService {
public:
    virtual ~IAdService() = default;

    virtual bool AdsEnabled() const = 0;
    virtual void SetAdsRemoved() = 0;
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
    virtual void ShowBanner(bool visible) = 0;
    virtual float GetBannerHeightNormalized() const = 0;
};

}  // namespace gv
