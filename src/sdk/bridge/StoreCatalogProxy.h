#pragma once
// One store-catalog request's answer channel: the answer that carries its request id
// reaches the completion once, on the main thread.
#include <string>

#include "sdk/bridge/VelkorSdkBridge.h"

namespace gv {

class StoreCatalogProxy final : public VelkorNativeBridge::NativeStoreCatalogCallback {
public:
    StoreCatalogProxy(std::string requestId, VelkorSdkBridge::CatalogCompleted completed)
        : _requestId(std::move(requestId)), _completed(std::move(completed)) {}

    void onStoreCatalogResult(const std::string& requestId, const std::optional<std::string>& resultJson) override;

    const std::string& RequestId() const { return _requestId; }

private:
    const std::string _requestId;
    const VelkorSdkBridge::CatalogCompleted _completed;
};

}  // namespace gv
