#pragma once
// The snapshot provider the SDK service hands the native SDK at every boot: forwards
// to the snapshot codec and logs the size and hash of what it built or applied.

#include <string>

#include "sdk/bridge/VelkorSdkSnapshotProvider.h"

namespace gv {

class GlintvaneSnapshotCodec;

class GlintvaneSnapshotProvider final : public VelkorSdkSnapshotProvider {
public:
    // ArgumentNullError for a missing codec.
    explicit GlintvaneSnapshotProvider(GlintvaneSnapshotCodec* codec);

    std::string BuildSnapshot() override;
    void ApplySnapshot(const std::string& dataJson) override;
    std::string MigrateSnapshot(const std::string& dataJson) override;
    bool HasPersistableData(const std::string& dataJson) override;

private:
    GlintvaneSnapshotCodec* _codec;
};

}  // namespace gv
