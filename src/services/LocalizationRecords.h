#pragma once
// Localisation table records as they appear in "RawData/Localization/<code>".
#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace gv {

struct LocalizedStringEntry {
    std::string key;
    std::string value;
};
GLV_JSON_RECORD(LocalizedStringEntry, key, value)

// One locale file.
struct LocalizationLocaleJson {
    std::string locale;
    std::vector<LocalizedStringEntry> entries;
};
GLV_JSON_RECORD(LocalizationLocaleJson, locale, entries)

// One locale held by the catalog.
struct LocaleTableEntry {
    std::string locale;
    std::vector<LocalizedStringEntry> entries;
};

}  // namespace gv
