#pragma once
// Spell balance per school, spell and level, with one derived summary per spell.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/SpellLevelEntry.h"
#include "engine/platform/Json.h"

namespace gv {

struct SpellDatabaseJson {
    std::vector<SpellLevelEntry> spells;
};
GLV_JSON_RECORD(SpellDatabaseJson, spells)

class SpellDatabaseSO {
public:
    static constexpr std::string_view ResourcePath = "RawData/spells_desc";

    std::vector<std::shared_ptr<BaseSpellMeta>> baseSpells;
    std::vector<std::shared_ptr<SpellLevelEntry>> levels;

    static int32_t GetSpellHash(int32_t school, int32_t spellType);
    static int32_t GetLevelHash(int32_t school, int32_t spellType, int32_t level);
    static std::string ResolveSpellIconKey(int32_t school, int32_t spellType);

    void RebuildIndex();
    std::shared_ptr<BaseSpellMeta> GetBaseSpell(int32_t school, int32_t spellType) const;
    // None for a level below 1.
    std::shared_ptr<SpellLevelEntry> GetSpellLevel(int32_t school, int32_t spellType, int32_t level) const;
    // The summaries of one school, by spell type ascending.
    std::vector<std::shared_ptr<BaseSpellMeta>> GetSchoolSpells(int32_t school) const;
    // Derives the summaries from the rows, in order of first appearance.
    void PopulateBaseSpellsFromLevels();

    // Replaces the rows with the `spells` array of the text and derives the
    // summaries. A bad text leaves the catalog empty (one warning); false then.
    bool LoadFromJson(std::string_view text, std::string_view resourceName = ResourcePath);

private:
    void BuildIndexes() const;

    mutable std::unordered_map<int32_t, std::shared_ptr<BaseSpellMeta>> _spellIndex;
    mutable std::unordered_map<int32_t, std::shared_ptr<SpellLevelEntry>> _levelIndex;
    mutable bool _indexed = false;
};

}  // namespace gv
