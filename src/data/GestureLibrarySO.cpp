/*
 * Finds rune templates by name with a linear scan and replaces them from JSON.
 */
#include "data/GestureLibrarySO.h"

#include "data/CatalogIndex.h"
#include "data/CatalogJson.h"

namespace gv {

std::shared_ptr<GestureTemplateEntry> GestureLibrarySO::GetByName(std::string_view templateName) const {
    if (templateName.empty()) return nullptr;
    for (const auto& entry : entries) {
        if (entry && entry->name == templateName) return entry;
    }
    return nullptr;
}

bool GestureLibrarySO::LoadFromJson(std::string_view jsonText, std::string_view resourceName) {
    GestureLibraryJson parsed;
    // The text is mapped onto a fresh record, so one without a version resets it to 1 instead of
    // keeping the previous number.
    if (!CatalogJson::Read(jsonText, resourceName, "GestureLibrarySO", parsed)) return false;
    version = parsed.version;
    entries = ToSharedRecords(std::move(parsed.entries));
    return true;
}

}  // namespace gv
