#include "data/SpriteRegistrySO.h"

namespace gv {

namespace {
const std::string& SpriteKey(const SpriteEntry& e) { return e.name; }
const std::string& AnimSetKey(const MonsterAnimSetEntry& e) { return e.monsterKey; }
}  // namespace

void SpriteRegistrySO::BuildIndexes() const {
    _spriteIndex.Rebuild(sprites, SpriteKey);
    _animSetIndex.Rebuild(monsterAnimSets, AnimSetKey);
}

void SpriteRegistrySO::EnsureIndexes() const {
    if (_spriteIndex.NeedsRebuild(sprites.size()) || _animSetIndex.NeedsRebuild(monsterAnimSets.size())) {
        BuildIndexes();
    }
}

void SpriteRegistrySO::RebuildIndex() { BuildIndexes(); }

std::shared_ptr<SpriteEntry> SpriteRegistrySO::GetEntry(std::string_view name) const {
    if (name.empty()) return nullptr;
    EnsureIndexes();
    return _spriteIndex.Find(name);
}

SpriteImageRef SpriteRegistrySO::GetSprite(std::string_view name) const { return GetFrame(name, 0); }

SpriteImageRef SpriteRegistrySO::GetFrame(std::string_view name, int32_t frameIndex) const {
    auto entry = GetEntry(name);
    return entry ? entry->GetFrame(frameIndex) : nullptr;
}

std::shared_ptr<const std::vector<SpriteImageRef>> SpriteRegistrySO::GetFrames(std::string_view name) const {
    auto entry = GetEntry(name);
    if (!entry) return nullptr;
    // Shares the entry's ownership: the list stays valid while it is held.
    return std::shared_ptr<const std::vector<SpriteImageRef>>(entry, &entry->frames);
}

SpriteImageRef SpriteRegistrySO::GetDamageSprite(std::string_view baseName, int32_t damageIndex) const {
    auto entry = GetEntry(baseName);
    return entry ? entry->GetDamageSprite(damageIndex) : nullptr;
}

std::shared_ptr<MonsterAnimSetEntry> SpriteRegistrySO::GetMonsterAnimSet(std::string_view monsterKey) const {
    if (monsterKey.empty()) return nullptr;
    EnsureIndexes();
    return _animSetIndex.Find(monsterKey);
}

}  // namespace gv
