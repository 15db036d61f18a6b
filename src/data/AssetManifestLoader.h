#pragma once
// Builds the sprite catalog and the audio catalog from the asset manifest
// "RawData/asset_manifest" (resources/RawData/asset_manifest.json).
//
// Format: one object
//   { "schemaVersion": 1, "pixelsPerUnit": 1,
//     "textures": [ { "name", "assetPath", "width", "height", "sliceMode", "cols", "rows",
//                     "wrapMode", "maxTextureSize", "hasAlpha", "groups", "damageBase",
//                     "damageIndex", "border" } ],
//     "audio":    [ { "name", "assetPath", "loadType", "compressionFormat", "forceToMono",
//                     "quality", "defaultVolume", "isLoop", "isBgm" } ],
//     "fonts":    [ { "style", "fontAssetPath", ... } ],
//     "video": [...],                               (read, not used by the game)
//     "monsterAnimSets": [ { "monsterKey", "moveFront", "moveBack", "moveLeft", "moveRight",
//                            "hitFront", "hitBack", "hitLeft", "hitRight" } ] }
// Absent keys take their defaults. Paths are relative to resources/ ("Sprites/...",
// "Audio/..."); files are not opened here, so a missing file is only found when
// something draws or plays it. A path that is absolute or leaves resources/
// (a ".." part) gives no image or clip, with a warning.
//
// Textures become sprite entries in manifest order (unnamed ones are skipped):
//   - width x height is the pixel size of the whole file: an SVG is
//     rasterised at it (0 keeps the file's own size).
//   - sliceMode "grid": the image is cut into cols x rows frames, row by row
//     from the top-left; any other slice mode gives one single sprite.
//   - wrapMode "repeat" marks a repeating tile.
//   - border: the nine-slice border of each frame in pixels (left, bottom,
//     right, top); anything but four non-negative numbers means none.
//   - a texture with a damageBase is also damage state `damageIndex` of that
//     entry (states ordered by index, manifest order on ties); a base that is
//     not listed itself gets an entry holding only its damage states.
// Font records name the fonts text asks for (`style`, e.g. "TMV_Font_Bold"):
// a `fontAssetPath` of "system:<family>" or "system:<family>:bold" makes the
// name stand for that installed family (its bold face when ":bold"); a family
// that is not installed leaves the name to the text engine's default font.
// Audio records become clips by name, with their default volume (0.5 when
// absent) and loop and music flags.
#include <string_view>

#include <memory>

#include "data/AssetManifestJson.h"
#include "data/AudioCatalogSO.h"
#include "data/SpriteRegistrySO.h"

namespace gv {

class AssetManifestLoader {
public:
    static constexpr std::string_view ResourcePath = "RawData/asset_manifest";
    // Bad data must not make a sheet allocate without bound.
    static constexpr int32_t MaxGridCells = 4096;

    // Fills both catalogs from the manifest text (replacing their contents). A
    // bad text leaves both empty with one warning; false then.
    static bool LoadFromJson(std::string_view text, SpriteRegistrySO& sprites, AudioCatalogSO& audio,
                             std::string_view resourceName = ResourcePath);
    // The same from the bundled resource; a missing manifest leaves both empty.
    static bool LoadFromResources(SpriteRegistrySO& sprites, AudioCatalogSO& audio);
    // The bundled manifest read and parsed, touching nothing else (a worker thread may do
    // it); `ok` false for a missing or bad one, which then is empty.
    struct Parsed {
        bool ok = false;
        AssetManifestJson manifest;
    };
    static std::shared_ptr<Parsed> ParseFromResources();
    // LoadFromResources on a manifest already parsed.
    static bool LoadParsed(const Parsed& parsed, SpriteRegistrySO& sprites, AudioCatalogSO& audio);
    // Only the sprite catalog from the bundled resource: no audio, no fonts (a battle that
    // draws nothing needs no font lookup); a missing or bad manifest leaves it empty.
    static bool LoadSpritesFromResources(SpriteRegistrySO& sprites);

    static void FillSpriteRegistry(const AssetManifestJson& manifest, SpriteRegistrySO& sprites);
    // The picture FillSpriteRegistry gives the named sprite (its first frame); null when
    // the manifest has no such sprite.
    static SpriteImageRef FirstImageOf(const AssetManifestJson& manifest, std::string_view name);
    static void FillAudioCatalog(const AssetManifestJson& manifest, AudioCatalogSO& audio);
    // Registers the font names of the manifest; how many were registered.
    static int32_t RegisterFonts(const AssetManifestJson& manifest);
    // A file path relative to resources/ that stays inside it.
    static bool IsSafeAssetPath(std::string_view path);
};

}  // namespace gv
