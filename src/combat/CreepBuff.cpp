/*
 * Counts a timed effect down one tick per step and restarts the count when its kind lands again.
 */
#include "combat/CreepBuff.h"

namespace gv {

void CreepBuff::RefreshLifetime(const CreepBuff* incoming) {
    if (incoming && incoming->MaxTicks > 0) MaxTicks = incoming->MaxTicks;
    RemainingTicks = MaxTicks;
}

void CreepBuff::UpdatePhysics(BaseModel* /*target*/, WorldModel* /*world*/) {
    if (MaxTicks != LifetimeUnlimited) RemainingTicks -= 1;
}

}  // namespace gv
