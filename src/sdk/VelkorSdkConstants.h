#pragma once
// Fixed values of the platform SDK layer.

#include <cstdint>

namespace gv {

struct VelkorSdkConstants {
    // Purchase results are trusted only when the game-center server verified them.
    static constexpr const char* AuthorityModeDirect = "DIRECT_GAMECENTER";
    static constexpr const char* ConfigRelativePath = "config/velsdk_direct_config.json";
    static constexpr double ConfigLoadTimeoutSeconds = 30.0;
    static constexpr int32_t RedeemMaxCodeLength = 128;
    static constexpr double RedeemTimeoutSeconds = 60.0;
    static constexpr double ShopResumeRefreshCooldownSeconds = 60.0;
    static constexpr int32_t CloudSnapshotMaxBytes = 524288;
    static constexpr int32_t SnapshotSchemaVersion = 1;
    // UTF-16 code units of one outside text in a log line or telemetry property.
    static constexpr int32_t DiagnosticTextMaxLength = 2048;
    // UTF-8 bytes of one event's cleaned properties.
    static constexpr int32_t TelemetryMaxPropertiesBytes = 32768;
    static constexpr const char* ItemIdOrbs = "1";
};

}  // namespace gv
