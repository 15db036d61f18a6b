#pragma once
// Recorded rune samples: one template entry per rune name, each sample a
// stroke of points with y growing downward.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/platform/Json.h"

namespace gv {

struct GesturePointData {
    float x = 0.f;
    float y = 0.f;
    int64_t timestamp = 0;
};
GLV_JSON_RECORD(GesturePointData, x, y, timestamp)

struct GestureStrokeData {
    std::vector<GesturePointData> points;
};
GLV_JSON_RECORD(GestureStrokeData, points)

struct GestureRecordData {
    int64_t id = 0;
    std::vector<GestureStrokeData> strokes;
};
GLV_JSON_RECORD(GestureRecordData, id, strokes)

struct GestureTemplateEntry {
    std::string name;
    std::vector<GestureRecordData> gestures;

    // "ulti1".."ulti3" cast the first to third ultimate; other names never cast.
    static SpellSlotType ResolveSlot(std::string_view templateName);
    SpellSlotType UltimateSlotType() const { return ResolveSlot(name); }
};
GLV_JSON_RECORD(GestureTemplateEntry, name, gestures)

struct GestureLibraryJson {
    int32_t version = 1;
    std::vector<GestureTemplateEntry> entries;
};
GLV_JSON_RECORD(GestureLibraryJson, version, entries)

}  // namespace gv
