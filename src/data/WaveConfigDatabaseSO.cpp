#include "data/WaveConfigDatabaseSO.h"

#include <string>

#include "data/CatalogJson.h"

namespace gv {

namespace {
constexpr std::string_view WavesSuffix = "_waves";

bool EndsWithWaves(std::string_view id) {
    return id.size() >= WavesSuffix.size() && id.substr(id.size() - WavesSuffix.size()) == WavesSuffix;
}
}  // namespace

void WaveConfigDatabaseSO::RebuildIndex() { BuildIndex(); }

void WaveConfigDatabaseSO::BuildIndex() const {
    // The aliases make the key count differ from the record count, so this
    // index is rebuilt only when missing or empty.
    _index.Reset(waves.size() * 2);
    for (const auto& wave : waves) {
        if (!wave || wave->waveConfigId.empty()) continue;
        std::string_view id = wave->waveConfigId;
        _index.Put(id, wave);
        if (EndsWithWaves(id)) _index.Put(id.substr(0, id.size() - WavesSuffix.size()), wave);
    }
}

std::shared_ptr<WaveConfigEntry> WaveConfigDatabaseSO::Get(std::string_view configId) const {
    if (configId.empty()) return nullptr;
    if (!_index.IsBuilt() || _index.Count() == 0) BuildIndex();
    if (auto found = _index.Find(configId)) return found;
    if (EndsWithWaves(configId)) return nullptr;
    std::string withSuffix(configId);
    withSuffix.append(WavesSuffix);
    return _index.Find(withSuffix);
}

std::shared_ptr<WaveConfigEntry> WaveConfigDatabaseSO::GetForLevel(std::string_view levelId) const {
    if (levelId.empty()) return nullptr;
    if (levelId == "v_3" || levelId == "v_4" || levelId == "v_5" || levelId == "v_6") return Get("v_3456_waves");
    if (levelId.substr(0, 3) == "ch_") return Get("ch_f_1_waves");
    std::string id(levelId);
    id.append(WavesSuffix);
    return Get(id);
}

bool WaveConfigDatabaseSO::LoadFromJson(std::string_view text, std::string_view resourceName) {
    WaveConfigDatabaseJson parsed;
    const bool ok = CatalogJson::Read(text, resourceName, "WaveConfigDatabaseSO", parsed);
    waves = ok ? ToSharedRecords(std::move(parsed.waves)) : std::vector<std::shared_ptr<WaveConfigEntry>>{};
    RebuildIndex();
    return ok;
}

}  // namespace gv
