/*
 * Passes each snapshot call through to one borrowed codec. Building and applying also write a log
 * line; migrating and the persistable-data check do not. Whatever the codec throws reaches the
 * caller.
 */
#include "sdk/GlintvaneSnapshotProvider.h"

#include "core/DiagLogger.h"
#include "core/Errors.h"
#include "sdk/GlintvaneSnapshotCodec.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkConstants.h"

namespace gv {
namespace {

// Gives a size and a short hash to match texts by, so the player's data itself stays out of the
// log.
std::string Describe(const std::string& text) {
    return "bytes=" + std::to_string(text.size()) + " hash8=" + StrictJsonValue::Sha256HexPrefix8(text) +
           " schema=" + std::to_string(VelkorSdkConstants::SnapshotSchemaVersion);
}

}  // namespace

GlintvaneSnapshotProvider::GlintvaneSnapshotProvider(GlintvaneSnapshotCodec* codec) : _codec(codec) {
    if (_codec == nullptr) throw ArgumentNullError("codec");
}

std::string GlintvaneSnapshotProvider::BuildSnapshot() {
    std::string text = _codec->BuildSnapshot();
    DiagLogger::Log("SDK", "host_cloud_snapshot_built " + Describe(text));
    return text;
}

void GlintvaneSnapshotProvider::ApplySnapshot(const std::string& dataJson) {
    const std::string described = Describe(dataJson);
    // A throw here skips the log line below, so an applied line means the codec returned normally.
    _codec->ApplySnapshot(dataJson);
    DiagLogger::Log("SDK", "host_cloud_merge_applied " + described);
}

std::string GlintvaneSnapshotProvider::MigrateSnapshot(const std::string& dataJson) {
    return _codec->MigrateSnapshot(dataJson);
}

bool GlintvaneSnapshotProvider::HasPersistableData(const std::string& dataJson) {
    return _codec->HasPersistableData(dataJson);
}

}  // namespace gv
