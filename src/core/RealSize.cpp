/*
 * Finds the hit-box record of a sprite by name and applies it to the sprite's drawn box.
 * RealSizeManager draws on two sources: a table parsed from JSON, which is asked first, and a
 * database object it only points to. A name found in neither gets the shared default record.
 * EnsureInitialized chooses a source once, and GetPixelHitbox then combines the record with the
 * view size and scale from GameConfig.
 */
#include "core/RealSize.h"

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "engine/platform/Resources.h"

namespace gv {

const RealSizeEntry& RealSizeEntry::Default() {
    static const RealSizeEntry entry{"default", 0.f, 0.f, 1.f, 1.f};
    return entry;
}

// The shift is turned from dp into pixels by msm and then into a fraction of the view, to match
// the normalised position. The size stays in dp, so the view dimensions must be non-zero but do
// not affect it.
void RealSizeEntry::GetCalculated(float xNorm, float yNorm, float wDp, float hDp, float msm, float viewWidth,
                                  float viewHeight, float& cxNorm, float& cyNorm, float& rwDp, float& rhDp) const {
    cxNorm = xcMod * wDp * msm / viewWidth + xNorm;
    cyNorm = yNorm - ycMod * hDp * msm / viewHeight;
    rwDp = xS * wDp;
    rhDp = yS * hDp;
}

void RealSizeEntry::GetCalculatedFullCoord(float xPx, float yPx, float wPx, float hPx, float& cxPx, float& cyPx,
                                           float& rwPx, float& rhPx) const {
    cxPx = xcMod * wPx + xPx;
    cyPx = yPx - ycMod * hPx;
    rwPx = xS * wPx;
    rhPx = yS * hPx;
}

// Entries are collected in a local list, so out is untouched on failure. An object whose "entries"
// is absent or null succeeds with an empty list; a root of another kind fails.
bool ParseRealSizeEntries(std::string_view jsonText, std::vector<RealSizeEntry>& out) {
    try {
        const auto root = nlohmann::json::parse(jsonText);
        std::vector<RealSizeEntry> parsed;
        if (root.is_object() && root.contains("entries") && !root["entries"].is_null()) {
            for (const auto& item : root.at("entries")) {
                RealSizeEntry e;
                // Thrown as the library's own exception so that it reaches the catch below: one
                // malformed entry rejects the whole text.
                if (!item.is_object()) throw nlohmann::json::type_error::create(302, "entry is not an object", &item);
                if (auto it = item.find("name"); it != item.end() && !it->is_null()) e.name = it->get<std::string>();
                if (auto it = item.find("xcMod"); it != item.end()) e.xcMod = it->get<float>();
                if (auto it = item.find("ycMod"); it != item.end()) e.ycMod = it->get<float>();
                if (auto it = item.find("xS"); it != item.end()) e.xS = it->get<float>();
                if (auto it = item.find("yS"); it != item.end()) e.yS = it->get<float>();
                parsed.push_back(std::move(e));
            }
        } else if (!root.is_object()) {
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void RealSizeDatabaseSO::RebuildIndex() {
    _index.clear();
    _index.reserve(entries.size());
    // For a repeated name the last entry wins; nameless entries cannot be looked up.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].name.empty()) _index[entries[i].name] = i;
    _indexed = true;
}

const RealSizeEntry& RealSizeDatabaseSO::Get(std::string_view spriteName) {
    if (spriteName.empty()) return RealSizeEntry::Default();
    // The size comparison notices entries added or removed since the last build. A rename that
    // keeps the count needs an explicit RebuildIndex.
    if (!_indexed || _index.size() != entries.size()) RebuildIndex();
    auto it = _index.find(std::string(spriteName));
    if (it == _index.end() || it->second >= entries.size()) return RealSizeEntry::Default();
    return entries[it->second];
}

bool RealSizeManager::IsInitialized() { return _database != nullptr || (_overrides && !_overrides->empty()); }

void RealSizeManager::Initialize(RealSizeDatabaseSO* database) {
    _database = database;
    if (_database) _database->RebuildIndex();
}

// The table is emptied and installed before parsing, so bad or empty text leaves no overrides, and
// IsInitialized then depends on the database alone. References handed out from the earlier table
// become invalid.
void RealSizeManager::InitializeFromJson(std::string_view jsonText) {
    static std::unordered_map<std::string, RealSizeEntry> table;
    table.clear();
    _overrides = &table;
    if (jsonText.empty()) return;
    std::vector<RealSizeEntry> parsed;
    if (!ParseRealSizeEntries(jsonText, parsed)) return;
    for (auto& e : parsed)
        if (!e.name.empty()) table[e.name] = e;
}

void RealSizeManager::EnsureInitialized(RealSizeDatabaseSO* database) {
    if (IsInitialized()) return;
    if (database != nullptr && !database->entries.empty()) {
        Initialize(database);
        return;
    }
    std::string text;
    if (engine::Resources::LoadText("RawData/size_config", text)) InitializeFromJson(text);
}

void RealSizeManager::Clear() {
    _database = nullptr;
    if (_overrides) _overrides->clear();
    _overrides = nullptr;
}

// The pointer comparison keeps a newer database in place when an older one is freed.
void RealSizeManager::ForgetDatabase(const RealSizeDatabaseSO* database) {
    if (database != nullptr && _database == database) _database = nullptr;
}

const RealSizeEntry& RealSizeManager::Get(std::string_view spriteName) {
    if (spriteName.empty()) return RealSizeEntry::Default();
    if (_overrides) {
        auto it = _overrides->find(std::string(spriteName));
        if (it != _overrides->end()) return it->second;
    }
    if (_database) return _database->Get(spriteName);
    return RealSizeEntry::Default();
}

// Shifts the centre, then steps back half the size to reach the corner. With msm 1, view width
// 1000, xNorm 0.5, wDp 100, xcMod 0.1 and xS 0.5, the centre is 510 and x is 485; flipped, the
// centre is 490 and x is 465.
engine::Rect RealSizeManager::GetPixelHitbox(std::string_view spriteName, float xNorm, float yNorm, float wDp,
                                             float hDp, bool flipX) {
    const RealSizeEntry& e = Get(spriteName);
    const float msm = GameConfig::Msm();
    const float w = msm * wDp * e.xS;
    const float h = msm * hDp * e.yS;
    const float x = GameConfig::ViewWidth() * xNorm + msm * wDp * (flipX ? -e.xcMod : e.xcMod) - w / 2.f;
    const float y = GameConfig::ViewHeight() * yNorm - msm * hDp * e.ycMod - h / 2.f;
    return {x, y, w, h};
}

}  // namespace gv
