/*
 * Takes the catalog answer whose id matches, removes the proxy from the bridge's pending list and
 * queues the completion.
 */
#include "sdk/bridge/StoreCatalogProxy.h"

#include "sdk/bridge/MainThreadDispatcher.h"

namespace gv {

void StoreCatalogProxy::onStoreCatalogResult(const std::string& requestId,
                                             const std::optional<std::string>& resultJson) {
    if (requestId != _requestId) return;
    VelkorSdkBridge::RemoveStoreCatalogProxy(this);
    std::string result = resultJson && !resultJson->empty() ? *resultJson : std::string("{}");
    // The queued item owns copies, so it does not need the proxy when it runs.
    MainThreadDispatcher::Enqueue([completed = _completed, result = std::move(result)] {
        if (completed) completed(result);
    });
}

}  // namespace gv
