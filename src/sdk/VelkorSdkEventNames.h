#pragma once
// The native SDK's event names as the game side names them: the bridge's own table, so the
// two sides can never drift apart.
#include "sdk/bridge/SdkEvents.h"

namespace gv {

using VelkorSdkEventNames = SdkEvents;

}  // namespace gv
