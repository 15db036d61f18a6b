#pragma once
// Puts one level map into a freshly reset battle world: ground tiles, obstacle
// buildings, target houses, monster enter points and portal places, the portals
// of a portals-goal level, then the nav-grid bake and the draw list. Entity ids
// follow map order, so the same map always yields the same ids.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace gv {

class WorldModel;
class SpriteRegistrySO;
class LevelMapDataSO;
class PassiveSkillCalculator;
class NavGridManager;
struct LevelEntry;

class LevelLoader {
public:
    explicit LevelLoader(const SpriteRegistrySO* spriteRegistry);

    // Damage-state counts of the obstacle and house sprites that the sprite
    // catalog may not list.
    static const std::map<std::string, int32_t, std::less<>>& DefaultDamageStateCounts();

    // Throws ArgumentNullError("world") without a world; every other input may be missing.
    void LoadLevelIntoWorld(WorldModel* world, const LevelEntry* levelInfo, const LevelMapDataSO* mapData,
                            GameMode mode, const PassiveSkillCalculator* calc, NavGridManager* navGrid) const;

    static int32_t ResolveDamageStateCount(std::string_view spriteKey, const SpriteRegistrySO* spriteRegistry);
    int32_t ResolveDamageStateCount(std::string_view spriteKey) const;

private:
    const SpriteRegistrySO* _spriteRegistry;
};

}  // namespace gv
