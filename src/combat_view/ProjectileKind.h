#pragma once
#include <cstdint>

namespace gv {

// How a flying projectile looks; the battle driver picks it by the projectile model's class.
enum class ProjectileKind : int32_t {
    Fireball = 0,
    Iceball = 1,
    DeathSoulBolt = 2,
    OrbShoot = 3,
    LichShoot = 4,
    MageShoot = 5,
    WhispShoot = 6,
    ChallengeLava = 7,
    ChallengeIce = 8,
    SlowShoot = 9
};

}  // namespace gv
