#pragma once
// Builds the catalogs from the bundled "RawData/" text resources, for a boot
// that brings none of its own. A missing resource gives an empty catalog; a
// bad one an empty catalog and one warning (see each catalog's loader).
#include <memory>
#include <string_view>

#include "data/AssetManifestLoader.h"
#include "data/AudioCatalogSO.h"
#include "data/GestureLibrarySO.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "data/WorldMapDatabaseSO.h"

namespace gv {

class CatalogBuilder {
public:
    struct AssetCatalogs {
        std::shared_ptr<SpriteRegistrySO> sprites;
        std::shared_ptr<AudioCatalogSO> audio;
    };

    // Levels with the orb-balance overlay laid over them.
    static std::shared_ptr<LevelDatabaseSO> BuildLevelDatabase();
    static std::shared_ptr<SpellDatabaseSO> BuildSpellDatabase();
    static std::shared_ptr<WorldMapDatabaseSO> BuildWorldMapDatabase();
    // Default recogniser settings, then the templates when the resource exists.
    static std::shared_ptr<GestureLibrarySO> BuildGestureLibrary();
    static std::shared_ptr<WaveConfigDatabaseSO> BuildWaveConfigDatabase();
    // Every text under "RawData/Levels".
    static std::shared_ptr<LevelMapRegistrySO> BuildLevelMapRegistry();
    // The sprite catalog and the audio catalog from the asset manifest.
    static AssetCatalogs BuildAssetCatalogs();
    // The same from a manifest already parsed (AssetManifestLoader::ParseFromResources).
    static AssetCatalogs BuildAssetCatalogs(const AssetManifestLoader::Parsed& manifest);
    // The sprite catalog alone, for a battle without views.
    static std::shared_ptr<SpriteRegistrySO> BuildSpriteCatalog();

    // A single map or wave configuration read from its own text, for a level
    // the catalogs lack. None for an id that is not [A-Za-z0-9_-]+ or a missing
    // or bad text.
    static std::shared_ptr<LevelMapDataSO> LoadLevelMap(std::string_view mapId);
    static std::shared_ptr<WaveConfigEntry> LoadLevelWaveConfig(std::string_view waveId);
    // The map a battle plays on: the registry's when it has one (registry may be
    // null), else the map's own text. The battle and the check before it use this.
    static std::shared_ptr<LevelMapDataSO> ResolveLevelMap(const LevelMapRegistrySO* registry, std::string_view mapId);
    // The wave configuration a battle of that level plays: the catalog's (which may be
    // null), else the level's own text under "RawData/Waves".
    static std::shared_ptr<WaveConfigEntry> ResolveLevelWaveConfig(const WaveConfigDatabaseSO* waves,
                                                                   std::string_view levelId);

    static bool IsSafeResourceId(std::string_view id);
};

}  // namespace gv
