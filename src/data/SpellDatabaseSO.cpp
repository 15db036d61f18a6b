/*
 * Stores spell rows per school, spell and level, derives one summary per spell and finds both
 * through hash maps with packed integer keys. Loading replaces the rows, then derives the
 * summaries, then builds the indexes, since each step reads the result of the one before. Lookups
 * build the indexes again when none exist yet or when the size of the one they use differs from
 * its list.
 */
#include "data/SpellDatabaseSO.h"

#include <algorithm>

#include "data/CatalogIndex.h"
#include "data/CatalogJson.h"

namespace gv {

namespace {
constexpr int32_t PassiveSchool = 4;

// Keys wrap instead of overflowing on out-of-range data.
int32_t WrapKey(uint32_t value) { return static_cast<int32_t>(value); }
}  // namespace

// School 2 with spell type 11 gives 211. Keys stay distinct while spell types are within 0 to 99;
// school 1 with type 111 would also give 211.
int32_t SpellDatabaseSO::GetSpellHash(int32_t school, int32_t spellType) {
    return WrapKey(static_cast<uint32_t>(school) * 100u + static_cast<uint32_t>(spellType));
}

// School 2, spell type 11, level 3 gives 21103. Type and level each have two decimal digits, so
// both must stay below 100 to keep keys apart.
int32_t SpellDatabaseSO::GetLevelHash(int32_t school, int32_t spellType, int32_t level) {
    return WrapKey(static_cast<uint32_t>(school) * 10000u + static_cast<uint32_t>(spellType) * 100u +
                   static_cast<uint32_t>(level));
}

std::string SpellDatabaseSO::ResolveSpellIconKey(int32_t school, int32_t spellType) {
    if (school == PassiveSchool) return "ic_skill_other_s" + std::to_string(spellType);
    std::string key = "ic_skills_";
    // Schools other than 1, 2 and the passive one take the "death" name. School 2 with type 12
    // ends as "ic_skills_ice_u2", and an unlisted type gets the "_spell1" ending.
    key += school == 1 ? "fire" : school == 2 ? "ice" : "death";
    switch (spellType) {
        case 2: key += "_spell2"; break;
        case 11: key += "_u1"; break;
        case 12: key += "_u2"; break;
        case 13: key += "_u3"; break;
        default: key += "_spell1"; break;
    }
    return key;
}

void SpellDatabaseSO::BuildIndexes() const {
    _spellIndex.clear();
    _spellIndex.reserve(baseSpells.size());
    for (const auto& meta : baseSpells) {
        // Assignment through the key lets the later record win when a school and type are
        // repeated.
        if (meta) _spellIndex[GetSpellHash(meta->school, meta->spellType)] = meta;
    }
    _levelIndex.clear();
    _levelIndex.reserve(levels.size());
    for (const auto& row : levels) {
        if (row) _levelIndex[GetLevelHash(row->school, row->spellType, row->level)] = row;
    }
    _indexed = true;
}

void SpellDatabaseSO::RebuildIndex() { BuildIndexes(); }

std::shared_ptr<BaseSpellMeta> SpellDatabaseSO::GetBaseSpell(int32_t school, int32_t spellType) const {
    if (!_indexed || _spellIndex.size() != baseSpells.size()) BuildIndexes();
    auto it = _spellIndex.find(GetSpellHash(school, spellType));
    return it == _spellIndex.end() ? nullptr : it->second;
}

std::shared_ptr<SpellLevelEntry> SpellDatabaseSO::GetSpellLevel(int32_t school, int32_t spellType,
                                                                int32_t level) const {
    if (level < 1) return nullptr;
    if (!_indexed || _levelIndex.size() != levels.size()) BuildIndexes();
    auto it = _levelIndex.find(GetLevelHash(school, spellType, level));
    return it == _levelIndex.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<BaseSpellMeta>> SpellDatabaseSO::GetSchoolSpells(int32_t school) const {
    std::vector<std::shared_ptr<BaseSpellMeta>> out;
    for (const auto& meta : baseSpells) {
        if (meta && meta->school == school) out.push_back(meta);
    }
    // The filter above has dropped null records, so the comparison can dereference both sides.
    // Records of equal type keep their list order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->spellType < b->spellType; });
    return out;
}

void SpellDatabaseSO::PopulateBaseSpellsFromLevels() {
    baseSpells.clear();
    // Shares its objects with baseSpells, so raising maxLevel through this map also changes the
    // listed summary. Rows of levels 1, 3 and 2 end with maxLevel 3.
    std::unordered_map<int32_t, std::shared_ptr<BaseSpellMeta>> known;
    for (const auto& row : levels) {
        if (!row) continue;
        const int32_t key = GetSpellHash(row->school, row->spellType);
        auto it = known.find(key);
        if (it != known.end()) {
            it->second->maxLevel = std::max(it->second->maxLevel, row->level);
            continue;
        }
        auto meta = std::make_shared<BaseSpellMeta>();
        meta->school = row->school;
        meta->spellType = row->spellType;
        // Type 11 of school 1 is an ultimate and type 10 is not; passive talents are excluded
        // whatever their type.
        meta->isUltimate = row->school != PassiveSchool && row->spellType > 10;
        meta->maxLevel = row->level;
        meta->iconSpriteKey = ResolveSpellIconKey(row->school, row->spellType);
        // Copies the pointer before the next line moves it into the list; in the other order a
        // null would be stored here.
        known.emplace(key, meta);
        baseSpells.push_back(std::move(meta));
    }
    BuildIndexes();
}

bool SpellDatabaseSO::LoadFromJson(std::string_view text, std::string_view resourceName) {
    SpellDatabaseJson parsed;
    const bool ok = CatalogJson::Read(text, resourceName, "SpellDatabaseSO", parsed);
    levels = ok ? ToSharedRecords(std::move(parsed.spells)) : std::vector<std::shared_ptr<SpellLevelEntry>>{};
    // Runs after a failed read too, so that summaries and indexes of the former rows are cleared
    // with them.
    PopulateBaseSpellsFromLevels();
    return ok;
}

}  // namespace gv
