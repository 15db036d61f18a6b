#pragma once
// Removes a test's game data folder together with the folder the SDK stand-in keeps
// beside it, so test runs leave nothing behind.
#include <filesystem>
#include <system_error>

#include "sdk/native/VelkorNativeStandIn.h"

namespace gv::test {

inline void RemoveGameDataFolder(const std::filesystem::path& dataDir) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::path server = dataDir;
    server += VelkorNativeStandIn::ServerFolderSuffix;
    std::filesystem::remove_all(server, ignored);
}

}  // namespace gv::test
