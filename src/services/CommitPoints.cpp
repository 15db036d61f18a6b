/*
 * Holds a single hook pointer for the process; SetHook replaces it, and null removes it.
 */
#include "services/CommitPoints.h"

namespace gv::CommitPoints {
namespace {

Hook CurrentHook = nullptr;

}  // namespace

void SetHook(Hook hook) { CurrentHook = hook; }

void Reach(std::string_view step, std::string_view fileName) {
    if (CurrentHook != nullptr) CurrentHook(step, fileName);
}

}  // namespace gv::CommitPoints
