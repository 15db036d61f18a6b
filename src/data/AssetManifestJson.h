#pragma once
// Records of the asset manifest: the art pipeline's list of textures, sounds,
// videos and fonts (see AssetManifestLoader for how the game reads it).
#include <cstdint>
#include <string>
#include <vector>

#include "data/MonsterAnimSetEntry.h"
#include "engine/platform/Json.h"

namespace gv {

struct AssetManifestTextureEntry {
    std::string name;
    std::string assetPath;
    int32_t width = 0;
    int32_t height = 0;
    std::string sliceMode = "single";
    int32_t cols = 1;
    int32_t rows = 1;
    std::string wrapMode = "clamp";
    int32_t maxTextureSize = 0;
    bool hasAlpha = true;
    std::vector<std::string> groups;
    std::string damageBase;
    int32_t damageIndex = 0;
    // Nine-slice border of each frame in pixels (left, bottom, right, top);
    // empty for none.
    std::vector<float> border;
};
GLV_JSON_RECORD(AssetManifestTextureEntry, name, assetPath, width, height, sliceMode, cols, rows, wrapMode,
                maxTextureSize, hasAlpha, groups, damageBase, damageIndex, border)

struct AssetManifestAudioEntry {
    std::string name;
    std::string assetPath;
    std::string loadType;
    std::string compressionFormat;
    bool forceToMono = false;
    float quality = 1.f;
    float defaultVolume = 0.5f;
    bool isLoop = false;
    bool isBgm = false;
};
GLV_JSON_RECORD(AssetManifestAudioEntry, name, assetPath, loadType, compressionFormat, forceToMono, quality,
                defaultVolume, isLoop, isBgm)

struct AssetManifestVideoEntry {
    std::string name;
    std::string assetPath;
    int32_t width = 0;
    int32_t height = 0;
    float durationSeconds = 0.f;
};
GLV_JSON_RECORD(AssetManifestVideoEntry, name, assetPath, width, height, durationSeconds)

struct AssetManifestFontEntry {
    std::string style;
    std::string atlasAssetPath;
    std::string metricsAssetPath;
    std::string fontAssetPath;
    std::string materialAssetPath;
};
GLV_JSON_RECORD(AssetManifestFontEntry, style, atlasAssetPath, metricsAssetPath, fontAssetPath, materialAssetPath)

struct AssetManifestJson {
    int32_t schemaVersion = 1;
    int32_t pixelsPerUnit = 1;
    std::vector<AssetManifestTextureEntry> textures;
    std::vector<AssetManifestAudioEntry> audio;
    std::vector<AssetManifestVideoEntry> video;
    std::vector<AssetManifestFontEntry> fonts;
    // The monster clip sets of the sprite catalog.
    std::vector<MonsterAnimSetEntry> monsterAnimSets;
};
GLV_JSON_RECORD(AssetManifestJson, schemaVersion, pixelsPerUnit, textures, audio, video, fonts, monsterAnimSets)

}  // namespace gv
