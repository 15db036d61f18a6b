#pragma once
// The rune gesture templates and the recogniser's settings.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/GestureTemplateEntry.h"

namespace gv {

class GestureLibrarySO {
public:
    static constexpr std::string_view ResourcePath = "RawData/spells_gestures";

    int32_t version = 1;
    float recognitionScoreThreshold = 1.5f;
    int32_t sequenceType = 2;
    int32_t orientationStyle = 2;
    int32_t temporalSampleCount = 16;
    std::vector<std::shared_ptr<GestureTemplateEntry>> entries;

    // The first entry of that name; none for an empty name.
    std::shared_ptr<GestureTemplateEntry> GetByName(std::string_view templateName) const;
    // Takes the version and the templates of the text, keeping the settings.
    // An empty or bad text changes nothing (one warning); false then.
    bool LoadFromJson(std::string_view jsonText, std::string_view resourceName = ResourcePath);
};

}  // namespace gv
