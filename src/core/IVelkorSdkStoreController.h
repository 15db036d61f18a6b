#pragma once
// The SDK store as the shop screen sees it: whether live payments run, whether a
// purchase is under way, and the notices that make it fetch the catalog again.

#include <functional>

#include "core/Notice.h"

namespace gv {

class IVelkorSdkStoreController {
public:
    virtual ~IVelkorSdkStoreController() = default;

    virtual bool IsLiveSdkPaymentsActive() const = 0;
    virtual bool IsPurchaseBusy() const = 0;
    // Raised after a server catalog was applied.
    virtual Notice<>& OnCatalogUpdated() = 0;
    virtual void NotifyShopOpened() = 0;
    virtual void NotifyShopClosed() = 0;
    virtual void NotifyApplicationResumedWhileShopOpen() = 0;
    virtual void PrefetchCatalogOnBootstrapReady() = 0;
    virtual void ResetForLogout() = 0;
};

}  // namespace gv
