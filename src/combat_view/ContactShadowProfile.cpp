/*
 * Maps a shadow profile to fixed proportions by a plain switch and reports through the return
 * value whether the profile has a row.
 */
#include "combat_view/ContactShadowProfile.h"

namespace gv {

bool TryGetContactShadowShape(ContactShadowProfile profile, ContactShadowShape& shape) {
    switch (profile) {
        // Values run width share, vertical offset share, alpha: a rendered body 100 by 100 gets a
        // shadow 72 wide, 42 below centre.
        case ContactShadowProfile::GroundUnit: shape = {0.72f, -0.42f, 0.46f}; return true;
        case ContactShadowProfile::HeavyUnit: shape = {0.80f, -0.43f, 0.52f}; return true;
        case ContactShadowProfile::FlyerUnit: shape = {0.52f, -0.56f, 0.30f}; return true;
        case ContactShadowProfile::LevitatingUnit: shape = {0.60f, -0.46f, 0.36f}; return true;
        case ContactShadowProfile::TargetTower: shape = {0.92f, -0.43f, 0.50f}; return true;
        case ContactShadowProfile::Portal: shape = {0.90f, -0.44f, 0.50f}; return true;
        case ContactShadowProfile::IceTower: shape = {0.82f, -0.43f, 0.44f}; return true;
        case ContactShadowProfile::Building: shape = {0.82f, -0.41f, 0.42f}; return true;
        case ContactShadowProfile::HeroDure: shape = {0.72f, -0.43f, 0.48f}; return true;
        // shape stays untouched here, so callers must check the result before reading it.
        default: return false;
    }
}

}  // namespace gv
