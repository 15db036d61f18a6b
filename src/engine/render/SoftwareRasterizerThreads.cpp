#include "engine/render/SoftwareRasterizerThreads.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace engine::SoftwareRasterizerThreads {

int ForCores(unsigned cores) { return cores > 1 ? static_cast<int>(cores) - 1 : 0; }

void LeaveCoreToMainThread() {
    const std::string count = std::to_string(ForCores(std::thread::hardware_concurrency()));
    setenv(EnvironmentName, count.c_str(), 0);  // 0: a count the user chose stays
}

}  // namespace engine::SoftwareRasterizerThreads
