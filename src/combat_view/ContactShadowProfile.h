#pragma once
// How a body's ground shadow is shaped: the width, the drop below the centre and the opacity as
// shares of the body's rendered size, one row per kind of thing standing on the field.
#include <cstdint>

namespace gv {

enum class ContactShadowProfile : int32_t {
    None = 0,
    GroundUnit = 1,
    HeavyUnit = 2,
    FlyerUnit = 3,
    LevitatingUnit = 4,
    TargetTower = 5,
    Portal = 6,
    IceTower = 7,
    Building = 8,
    HeroDure = 9
};

struct ContactShadowShape {
    float widthFactor = 0.f;
    float offsetYFactor = 0.f;
    float alpha = 0.f;
};

// The table row of a profile; false for None and values outside the table.
bool TryGetContactShadowShape(ContactShadowProfile profile, ContactShadowShape& shape);

}  // namespace gv
