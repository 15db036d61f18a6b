/*
 * Turns the asset manifest into the sprite registry, the audio catalog and font aliases. The text
 * is parsed into a Parsed object first and applied by LoadParsed afterwards, so the two steps can
 * be run separately. Filling replaces the old contents, and a manifest that could not be read is
 * applied as an empty one. Sprites and sounds with an unusable path keep their entry but get no
 * image or clip, which leaves their names known to the catalogs.
 */
#include "data/AssetManifestLoader.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

#include "core/DiagLogger.h"
#include "data/CatalogJson.h"
#include "engine/platform/PathRules.h"
#include "engine/platform/Resources.h"
#include "engine/text/Font.h"

namespace gv {

namespace {

void WarnBadPath(std::string_view name, std::string_view path) {
    std::string msg = "Asset manifest entry '";
    msg.append(name).append("' has an unusable path '").append(path).append("'; it is left without a file.");
    DiagLogger::Warn(std::string(CatalogJson::LogTag), msg);
}

// A border is taken whole or not at all: a wrong count or one bad value gives four zeros. The
// negated comparison also turns away NaN, which a plain v < 0 would let through.
std::array<float, 4> BorderOf(const AssetManifestTextureEntry& tex) {
    std::array<float, 4> border{0.f, 0.f, 0.f, 0.f};
    if (tex.border.size() != 4) return border;
    for (float v : tex.border)
        if (!(v >= 0.f) || v > 16384.f) return border;
    std::copy(tex.border.begin(), tex.border.end(), border.begin());
    return border;
}

// Builds one image over a part of the texture. The width and height are those of the whole
// texture, even for a single grid cell, while the border belongs to the frame.
SpriteImageRef MakeImage(const AssetManifestTextureEntry& tex, engine::Rect uv, float ppu, bool repeat) {
    auto image = std::make_shared<SpriteImage>();
    image->assetPath = tex.assetPath;
    image->uvRect = uv;
    image->pixelsPerUnit = ppu;
    image->repeat = repeat;
    image->textureWidth = std::clamp(tex.width, 0, 16384);
    image->textureHeight = std::clamp(tex.height, 0, 16384);
    image->border = BorderOf(tex);
    return image;
}

// Fills either frames, for a grid, or sprite, for a single image. With an empty or unusable path
// both stay unset and only the descriptive fields are filled.
std::shared_ptr<SpriteEntry> MakeSpriteEntry(const AssetManifestTextureEntry& tex, float ppu) {
    auto entry = std::make_shared<SpriteEntry>();
    entry->name = tex.name;
    entry->assetPath = tex.assetPath;
    entry->width = tex.width;
    entry->height = tex.height;
    entry->cols = std::max(tex.cols, 1);
    entry->rows = std::max(tex.rows, 1);
    entry->isRepeatingTile = tex.wrapMode == "repeat";
    entry->groups = tex.groups;
    if (tex.assetPath.empty()) return entry;
    if (!AssetManifestLoader::IsSafeAssetPath(tex.assetPath)) {
        WarnBadPath(tex.name, tex.assetPath);
        return entry;
    }
    // Multiplied in 64 bits because two large manifest numbers could overflow 32. A grid with more
    // than MaxGridCells cells becomes one image of the full texture.
    const int64_t cells = static_cast<int64_t>(entry->cols) * entry->rows;
    if (tex.sliceMode == "grid" && cells > 1 && cells <= AssetManifestLoader::MaxGridCells) {
        const float cw = 1.f / static_cast<float>(entry->cols);
        const float ch = 1.f / static_cast<float>(entry->rows);
        entry->frames.reserve(static_cast<std::size_t>(cells));
        for (int32_t r = 0; r < entry->rows; ++r) {
            for (int32_t c = 0; c < entry->cols; ++c) {
                // Frames run row by row, and row 0 takes the highest y. In a 4 by 2 sheet, frame 0
                // is at (0, 0.5) and frame 5, in row 1 and column 1, is at (0.25, 0), each 0.25
                // wide and 0.5 high.
                const engine::Rect uv(static_cast<float>(c) * cw, 1.f - static_cast<float>(r + 1) * ch, cw, ch);
                entry->frames.push_back(MakeImage(tex, uv, ppu, entry->isRepeatingTile));
            }
        }
    } else {
        entry->sprite = MakeImage(tex, engine::Rect(0.f, 0.f, 1.f, 1.f), ppu, entry->isRepeatingTile);
    }
    return entry;
}

}  // namespace

bool AssetManifestLoader::IsSafeAssetPath(std::string_view path) {
    return !path.empty() && path.back() != '/' && engine::IsSafeRelativePath(path);
}

// Stops at the first texture of that name and slices it through MakeSpriteEntry, so the frame is
// cut as it would be for the registry. Returns null when no name matches.
SpriteImageRef AssetManifestLoader::FirstImageOf(const AssetManifestJson& manifest, std::string_view name) {
    const float ppu = manifest.pixelsPerUnit > 0 ? static_cast<float>(manifest.pixelsPerUnit) : 1.f;
    for (const auto& tex : manifest.textures)
        if (!tex.name.empty() && tex.name == name) return MakeSpriteEntry(tex, ppu)->GetFrame(0);
    return nullptr;
}

// Works in two passes, since a damage state may come before its base texture in the manifest: the
// first creates the entries and gathers states by base name, the second attaches them.
void AssetManifestLoader::FillSpriteRegistry(const AssetManifestJson& manifest, SpriteRegistrySO& sprites) {
    const float ppu = manifest.pixelsPerUnit > 0 ? static_cast<float>(manifest.pixelsPerUnit) : 1.f;
    sprites.sprites.clear();
    sprites.monsterAnimSets.clear();

    struct DamageState {
        int32_t index;
        SpriteImageRef image;
    };
    std::map<std::string, std::vector<DamageState>> damageStates;
    // The map iterates by name, so this list keeps the order of first mention, which decides where
    // newly made base entries are appended.
    std::vector<std::string> damageBaseOrder;

    for (const auto& tex : manifest.textures) {
        if (tex.name.empty()) continue;
        auto entry = MakeSpriteEntry(tex, ppu);
        if (!tex.damageBase.empty()) {
            auto [it, inserted] = damageStates.try_emplace(tex.damageBase);
            if (inserted) damageBaseOrder.push_back(tex.damageBase);
            // The frame is read here because entry is moved into the registry below.
            it->second.push_back({tex.damageIndex, entry->GetFrame(0)});
        }
        sprites.sprites.push_back(std::move(entry));
    }
    // The GetEntry lookups in the next loop need the index to cover the new entries.
    sprites.RebuildIndex();

    for (const auto& baseName : damageBaseOrder) {
        auto& states = damageStates[baseName];
        // A stable sort keeps manifest order among states with the same index.
        std::stable_sort(states.begin(), states.end(),
                         [](const DamageState& a, const DamageState& b) { return a.index < b.index; });
        auto base = sprites.GetEntry(baseName);
        if (!base) {
            // A base that has no texture of its own still gets an entry, which carries only its
            // name and damage sprites.
            base = std::make_shared<SpriteEntry>();
            base->name = baseName;
            sprites.sprites.push_back(base);
        }
        base->damageSprites.clear();
        for (const auto& state : states) {
            // States without an image are dropped, so positions close up: if indices 1, 2 and 3
            // are given and 2 has no image, 3 ends up at position 1.
            if (state.image) base->damageSprites.push_back(state.image);
        }
    }

    for (const auto& set : manifest.monsterAnimSets) {
        if (!set.monsterKey.empty()) sprites.monsterAnimSets.push_back(std::make_shared<MonsterAnimSetEntry>(set));
    }
    // Indexes again to take in the base entries appended since the first build.
    sprites.RebuildIndex();
}

void AssetManifestLoader::FillAudioCatalog(const AssetManifestJson& manifest, AudioCatalogSO& audio) {
    audio.entries.clear();
    for (const auto& src : manifest.audio) {
        if (src.name.empty()) continue;
        auto entry = std::make_shared<AudioClipEntry>();
        entry->id = src.name;
        entry->assetPath = src.assetPath;
        entry->defaultVolume = src.defaultVolume;
        entry->isLoop = src.isLoop;
        entry->isBgm = src.isBgm;
        if (!src.assetPath.empty()) {
            if (IsSafeAssetPath(src.assetPath)) {
                entry->clip = std::make_shared<AudioClipAsset>(AudioClipAsset{src.assetPath});
            } else {
                WarnBadPath(src.name, src.assetPath);
            }
        }
        audio.entries.push_back(std::move(entry));
    }
    audio.RebuildIndex();
}

// Handles only fonts whose source starts with "system:" and skips the others without a warning.
// "system:Serif:bold" registers the style as the bold face of the family "Serif". Returns how many
// aliases were accepted.
int32_t AssetManifestLoader::RegisterFonts(const AssetManifestJson& manifest) {
    constexpr std::string_view Prefix = "system:";
    constexpr std::string_view BoldSuffix = ":bold";
    int32_t registered = 0;
    for (const auto& font : manifest.fonts) {
        std::string_view source = font.fontAssetPath;
        if (font.style.empty() || source.substr(0, Prefix.size()) != Prefix) continue;
        source.remove_prefix(Prefix.size());
        // The strict comparison ensures that removing the suffix leaves at least one character of
        // family name.
        const bool bold = source.size() > BoldSuffix.size() &&
                          source.substr(source.size() - BoldSuffix.size()) == BoldSuffix;
        if (bold) source.remove_suffix(BoldSuffix.size());
        if (engine::Font::RegisterAlias(font.style, source, bold)) {
            ++registered;
        } else {
            DiagLogger::Warn(std::string(CatalogJson::LogTag), "Font '" + font.style + "' names the family '" +
                                                                   std::string(source) + "', which is not installed.");
        }
    }
    return registered;
}

namespace {
std::shared_ptr<AssetManifestLoader::Parsed> Parse(std::string_view text, std::string_view resourceName) {
    auto parsed = std::make_shared<AssetManifestLoader::Parsed>();
    parsed->ok = CatalogJson::Read(text, resourceName, "SpriteRegistrySO and AudioCatalogSO", parsed->manifest);
    // Whatever a failed read left behind is discarded, so a half-filled manifest does not reach
    // the catalogs.
    if (!parsed->ok) parsed->manifest = AssetManifestJson{};
    return parsed;
}
}  // namespace

// Fills both catalogs even when parsing failed, which empties them; the return value reports the
// parse, not unusable paths or fonts.
bool AssetManifestLoader::LoadParsed(const Parsed& parsed, SpriteRegistrySO& sprites, AudioCatalogSO& audio) {
    FillSpriteRegistry(parsed.manifest, sprites);
    FillAudioCatalog(parsed.manifest, audio);
    RegisterFonts(parsed.manifest);
    return parsed.ok;
}

bool AssetManifestLoader::LoadFromJson(std::string_view text, SpriteRegistrySO& sprites, AudioCatalogSO& audio,
                                       std::string_view resourceName) {
    return LoadParsed(*Parse(text, resourceName), sprites, audio);
}

// Returns an object even when the resource cannot be loaded, so LoadFromResources can dereference
// the result directly.
std::shared_ptr<AssetManifestLoader::Parsed> AssetManifestLoader::ParseFromResources() {
    std::string text;
    if (!engine::Resources::LoadText(ResourcePath, text)) return std::make_shared<Parsed>();
    return Parse(text, ResourcePath);
}

bool AssetManifestLoader::LoadFromResources(SpriteRegistrySO& sprites, AudioCatalogSO& audio) {
    return LoadParsed(*ParseFromResources(), sprites, audio);
}

// Sprites only: audio entries are not touched and no fonts are registered. On failure the registry
// is still cleared.
bool AssetManifestLoader::LoadSpritesFromResources(SpriteRegistrySO& sprites) {
    std::string text;
    AssetManifestJson manifest;
    const bool ok = engine::Resources::LoadText(ResourcePath, text) &&
                    CatalogJson::Read(text, ResourcePath, "SpriteRegistrySO", manifest);
    if (!ok) manifest = AssetManifestJson{};
    FillSpriteRegistry(manifest, sprites);
    return ok;
}

}  // namespace gv
