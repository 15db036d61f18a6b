#pragma once
// The sprite catalog of the whole game, by key, and the monster clip sets.
// Every consumer copes with a key that has no image.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/CatalogIndex.h"
#include "data/MonsterAnimSetEntry.h"
#include "data/SpriteEntry.h"

namespace gv {

class SpriteRegistrySO {
public:
    std::vector<std::shared_ptr<SpriteEntry>> sprites;
    std::vector<std::shared_ptr<MonsterAnimSetEntry>> monsterAnimSets;

    void RebuildIndex();
    std::shared_ptr<SpriteEntry> GetEntry(std::string_view name) const;
    SpriteImageRef GetSprite(std::string_view name) const;
    SpriteImageRef GetFrame(std::string_view name, int32_t frameIndex) const;
    // The entry's frames as stored (possibly empty); none without an entry.
    std::shared_ptr<const std::vector<SpriteImageRef>> GetFrames(std::string_view name) const;
    SpriteImageRef GetDamageSprite(std::string_view baseName, int32_t damageIndex) const;
    std::shared_ptr<MonsterAnimSetEntry> GetMonsterAnimSet(std::string_view monsterKey) const;

private:
    void EnsureIndexes() const;
    void BuildIndexes() const;

    mutable CatalogIndex<SpriteEntry> _spriteIndex;
    mutable CatalogIndex<MonsterAnimSetEntry> _animSetIndex;
};

}  // namespace gv
