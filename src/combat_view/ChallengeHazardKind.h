#pragma once
#include <cstdint>

namespace gv {

// The trial hazards a view can show; the pool keeps one stack of idle views per kind.
enum class ChallengeHazardKind : int32_t { LavaBall = 0, IceBall = 1, DeathStatue = 2, MagicSchoolSwitcher = 3 };

}  // namespace gv
