/*
 * Turns bundled resource texts into databases by one path: load the text, parse it into a
 * temporary, and hand the result over only if parsing succeeded. The methods share no state, and
 * each returns a database object rather than null, even when it is empty.
 */
#include "services/BootCatalogBuilders.h"

#include <string>

#include "core/RealSize.h"
#include "data/CatalogJson.h"
#include "engine/platform/Resources.h"
#include "services/HelpTopicDatabaseSO.h"
#include "services/LocalizationDatabaseSO.h"

namespace gv {

std::shared_ptr<HelpTopicDatabaseSO> BootCatalogBuilders::BuildHelpTopicDatabase() {
    auto db = std::make_shared<HelpTopicDatabaseSO>();
    std::string text;
    if (!engine::Resources::LoadText(HelpTopicsResourcePath, text)) return db;
    HelpTopicDatabaseJson parsed;
    if (CatalogJson::Read(text, HelpTopicsResourcePath, "HelpTopicDatabaseSO", parsed)) db->topics = std::move(parsed.topics);
    db->RebuildLookup();
    return db;
}

std::shared_ptr<LocalizationDatabaseSO> BootCatalogBuilders::BuildLocalizationDatabase() {
    auto db = std::make_shared<LocalizationDatabaseSO>();
    for (std::string_view code : BundledLocales) {
        const std::string path = std::string(LocalizationFolder) + std::string(code);
        std::string text;
        // A locale that is missing or unreadable is skipped alone; the others still load. The code
        // "de" reads "RawData/Localization/de".
        if (!engine::Resources::LoadText(path, text)) continue;
        LocalizationLocaleJson locale;
        if (CatalogJson::Read(text, path, "LocalizationDatabaseSO", locale)) db->AddOrUpdateLocale(locale);
    }
    db->RebuildIndex();
    return db;
}

std::shared_ptr<RealSizeDatabaseSO> BootCatalogBuilders::BuildRealSizeDatabase() {
    auto db = std::make_shared<RealSizeDatabaseSO>();
    std::string text;
    if (!engine::Resources::LoadText(RealSizeResourcePath, text)) return db;
    std::vector<RealSizeEntry> entries;
    engine::Json root;
    // Only checks that the text is a JSON object; root is not used further, and the entries are
    // parsed from the text again below. A wrongly typed entry thus gets its own warning.
    if (!CatalogJson::ParseObject(text, RealSizeResourcePath, "RealSizeDatabaseSO", root)) return db;
    if (ParseRealSizeEntries(text, entries))
        db->entries = std::move(entries);
    else
        CatalogJson::WarnUnreadable(RealSizeResourcePath, "RealSizeDatabaseSO", "an entry has the wrong type");
    db->RebuildIndex();
    return db;
}

}  // namespace gv
