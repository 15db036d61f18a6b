/*
 * Passes the engine's frame and destruction callbacks to the static dispatcher, which holds the
 * queue.
 */
#include "sdk/bridge/DispatcherDriver.h"

#include "sdk/bridge/MainThreadDispatcher.h"

namespace gv {

void DispatcherDriver::Update() { MainThreadDispatcher::Drain(); }

void DispatcherDriver::OnDestroy() { MainThreadDispatcher::OnDriverDestroyed(this); }

}  // namespace gv
