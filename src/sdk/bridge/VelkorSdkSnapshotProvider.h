#pragma once
// What the native SDK's cloud save asks of the host: build the local snapshot,
// apply a remote one, migrate an old one, and say whether there is anything worth
// keeping. The bridge calls it on the main thread only.
#include <string>

namespace gv {

class VelkorSdkSnapshotProvider {
public:
    virtual ~VelkorSdkSnapshotProvider() = default;

    virtual std::string BuildSnapshot() = 0;
    virtual void ApplySnapshot(const std::string& dataJson) = 0;
    virtual std::string MigrateSnapshot(const std::string& dataJson) { return dataJson; }
    virtual bool HasPersistableData(const std::string& dataJson) {
        (void)dataJson;
        return false;
    }

protected:
    VelkorSdkSnapshotProvider() = default;
};

}  // namespace gv
