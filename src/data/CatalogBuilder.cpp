/*
 * Turns the bundled text resources into catalogs and finds the map and wave configuration of a
 * single level. Each Build method creates its catalog first and fills it only if the resource can
 * be read, so callers get an object and not null. The Resolve methods ask a catalog first and fall
 * back to the Load methods, which check the id, build a path from it and may return null.
 */
#include "data/CatalogBuilder.h"

#include <string>

#include "data/AssetManifestLoader.h"
#include "engine/platform/Resources.h"

namespace gv {

namespace {
bool ReadResource(std::string_view path, std::string& text) { return engine::Resources::LoadText(path, text); }

// The file of a level's own wave configuration: the levels that share one in the
// catalog share its file too.
std::string WaveFileFor(std::string_view levelId) {
    // For example, "v_4" gives "v_3456_waves", while "v_7" falls through to "v_7_waves".
    if (levelId == "v_3" || levelId == "v_4" || levelId == "v_5" || levelId == "v_6") return "v_3456_waves";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (levelId.rfind("ch_", 0) == 0) return "ch_f_1_waves";
    return std::string(levelId) + "_waves";
}

std::string JoinId(std::string_view folder, std::string_view id) {
    std::string path(folder);
    path.push_back('/');
    path.append(id);
    return path;
}
}  // namespace

// The id becomes part of a resource path, so dots and slashes are refused: an id such as "../x"
// cannot name something outside its folder. An empty id is refused as well, since it would leave
// only the folder.
bool CatalogBuilder::IsSafeResourceId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::shared_ptr<LevelDatabaseSO> CatalogBuilder::BuildLevelDatabase() {
    auto db = std::make_shared<LevelDatabaseSO>();
    std::string text;
    if (!ReadResource(LevelDatabaseSO::LevelsResourcePath, text)) return db;
    // The overlay adjusts levels that are already loaded, so it must come second and is skipped
    // when the levels could not be read.
    if (!db->LoadFromJson(text)) return db;
    if (ReadResource(LevelDatabaseSO::OrbBalanceResourcePath, text)) db->ApplyOrbBalanceJson(text);
    return db;
}

std::shared_ptr<SpellDatabaseSO> CatalogBuilder::BuildSpellDatabase() {
    auto db = std::make_shared<SpellDatabaseSO>();
    std::string text;
    if (ReadResource(SpellDatabaseSO::ResourcePath, text)) db->LoadFromJson(text);
    return db;
}

std::shared_ptr<WorldMapDatabaseSO> CatalogBuilder::BuildWorldMapDatabase() {
    auto db = std::make_shared<WorldMapDatabaseSO>();
    std::string text;
    if (ReadResource(WorldMapDatabaseSO::ResourcePath, text)) db->LoadFromJson(text);
    return db;
}

std::shared_ptr<GestureLibrarySO> CatalogBuilder::BuildGestureLibrary() {
    auto lib = std::make_shared<GestureLibrarySO>();
    // A rune casts within 0.4 radian of its nearest sample. Circles and infinity signs are shapes that
    // random scribbles come close to, so the looser 1.5 (2/3 radian) would let one in five of them cast.
    lib->recognitionScoreThreshold = 2.5f;
    // These three repeat the class defaults; only the threshold above differs. LoadFromJson
    // replaces just the version and templates, so the settings survive it.
    lib->sequenceType = 2;
    lib->orientationStyle = 2;
    lib->temporalSampleCount = 16;
    std::string text;
    if (ReadResource(GestureLibrarySO::ResourcePath, text)) lib->LoadFromJson(text);
    return lib;
}

std::shared_ptr<WaveConfigDatabaseSO> CatalogBuilder::BuildWaveConfigDatabase() {
    auto db = std::make_shared<WaveConfigDatabaseSO>();
    std::string text;
    if (ReadResource(WaveConfigDatabaseSO::ResourcePath, text)) db->LoadFromJson(text);
    return db;
}

std::shared_ptr<LevelMapRegistrySO> CatalogBuilder::BuildLevelMapRegistry() {
    auto registry = std::make_shared<LevelMapRegistrySO>();
    std::vector<std::pair<std::string, std::string>> texts;
    // The element is taken by non-const reference so that its text can be moved out instead of
    // copied.
    for (auto& resource : engine::Resources::LoadAllTexts(LevelMapRegistrySO::ResourceFolder)) {
        texts.emplace_back(JoinId(LevelMapRegistrySO::ResourceFolder, resource.path), std::move(resource.text));
    }
    registry->LoadFromJsonTexts(texts);
    return registry;
}

CatalogBuilder::AssetCatalogs CatalogBuilder::BuildAssetCatalogs() {
    // Both catalogs exist before loading, so the result of the load can be ignored: on failure
    // they are simply empty.
    AssetCatalogs catalogs{std::make_shared<SpriteRegistrySO>(), std::make_shared<AudioCatalogSO>()};
    AssetManifestLoader::LoadFromResources(*catalogs.sprites, *catalogs.audio);
    return catalogs;
}

// Reading and parsing can be done beforehand on a worker thread; this step only fills the
// catalogs.
CatalogBuilder::AssetCatalogs CatalogBuilder::BuildAssetCatalogs(const AssetManifestLoader::Parsed& manifest) {
    AssetCatalogs catalogs{std::make_shared<SpriteRegistrySO>(), std::make_shared<AudioCatalogSO>()};
    AssetManifestLoader::LoadParsed(manifest, *catalogs.sprites, *catalogs.audio);
    return catalogs;
}

std::shared_ptr<SpriteRegistrySO> CatalogBuilder::BuildSpriteCatalog() {
    auto sprites = std::make_shared<SpriteRegistrySO>();
    AssetManifestLoader::LoadSpritesFromResources(*sprites);
    return sprites;
}

std::shared_ptr<LevelMapDataSO> CatalogBuilder::LoadLevelMap(std::string_view mapId) {
    // The check has to come before the id is joined into a path.
    if (!IsSafeResourceId(mapId)) return nullptr;
    const std::string path = JoinId(LevelMapRegistrySO::ResourceFolder, mapId);
    std::string text;
    if (!ReadResource(path, text)) return nullptr;
    return LevelMapDataSO::FromJson(text, path);
}

std::shared_ptr<LevelMapDataSO> CatalogBuilder::ResolveLevelMap(const LevelMapRegistrySO* registry,
                                                                std::string_view mapId) {
    // A map in the registry wins over the file of the same id; the file is read only when the
    // registry is null or lacks the map.
    if (registry != nullptr)
        if (auto map = registry->Get(mapId)) return map;
    return LoadLevelMap(mapId);
}

std::shared_ptr<WaveConfigEntry> CatalogBuilder::LoadLevelWaveConfig(std::string_view waveId) {
    if (!IsSafeResourceId(waveId)) return nullptr;
    const std::string path = JoinId(WaveConfigDatabaseSO::PerLevelResourceFolder, waveId);
    std::string text;
    if (!ReadResource(path, text)) return nullptr;
    return WaveConfigEntry::FromJson(text, path);
}

std::shared_ptr<WaveConfigEntry> CatalogBuilder::ResolveLevelWaveConfig(const WaveConfigDatabaseSO* waves,
                                                                        std::string_view levelId) {
    if (waves != nullptr)
        if (auto config = waves->GetForLevel(levelId)) return config;
    // The level id is not checked itself; LoadLevelWaveConfig checks the file name made from it.
    return LoadLevelWaveConfig(WaveFileFor(levelId));
}

}  // namespace gv
