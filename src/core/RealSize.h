#pragma once
// Hit boxes of sprites: a sprite's drawn box shifted and scaled by its real-size record.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"

namespace gv {

struct RealSizeEntry {
    std::string name;
    float xcMod = 0.f;  // centre shift, fraction of drawn width, + to the right (mirrored when flipped in x)
    float ycMod = 0.f;  // centre shift, fraction of drawn height, + downward on screen
    float xS = 1.f;     // hit-box width as a fraction of the drawn width
    float yS = 1.f;     // hit-box height as a fraction of the drawn height

    const std::string& SpriteName() const { return name; }

    // The shared record for sprites without one: the hit box equals the drawn box.
    static const RealSizeEntry& Default();

    void GetCalculated(float xNorm, float yNorm, float wDp, float hDp, float msm, float viewWidth, float viewHeight,
                       float& cxNorm, float& cyNorm, float& rwDp, float& rhDp) const;
    void GetCalculatedFullCoord(float xPx, float yPx, float wPx, float hPx, float& cxPx, float& cyPx, float& rwPx,
                                float& rhPx) const;
};

// Reads the "entries" array of a size_config text; false on a parse or type error.
bool ParseRealSizeEntries(std::string_view jsonText, std::vector<RealSizeEntry>& out);

class RealSizeDatabaseSO {
public:
    std::vector<RealSizeEntry> entries;

    void RebuildIndex();
    // Default for an empty or unknown name; never null.
    const RealSizeEntry& Get(std::string_view spriteName);

private:
    std::unordered_map<std::string, size_t> _index;  // name -> position in entries
    bool _indexed = false;
};

class RealSizeManager {
public:
    static bool IsInitialized();
    static void Initialize(RealSizeDatabaseSO* database);
    static void InitializeFromJson(std::string_view jsonText);
    // The hit boxes a battle uses, once: the catalog when it holds entries (it may be
    // null), else the bundled "RawData/size_config" text. Nothing when they are set.
    static void EnsureInitialized(RealSizeDatabaseSO* database);
    static void Clear();
    // Forgets the catalog when it is this one (its owner is about to free it).
    static void ForgetDatabase(const RealSizeDatabaseSO* database);
    static const RealSizeEntry& Get(std::string_view spriteName);
    // Hit box in reference pixels as lower-left corner and size.
    static engine::Rect GetPixelHitbox(std::string_view spriteName, float xNorm, float yNorm, float wDp, float hDp,
                                       bool flipX);

private:
    static inline RealSizeDatabaseSO* _database = nullptr;
    static inline std::unordered_map<std::string, RealSizeEntry>* _overrides = nullptr;
};

}  // namespace gv
