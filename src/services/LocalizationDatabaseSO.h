#pragma once
// The text catalog: one key -> text table per locale, English as the fallback.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/FormatArg.h"
#include "services/LocalizationRecords.h"

namespace gv {

class LocalizationDatabaseSO {
public:
    using Table = std::unordered_map<std::string, std::string>;

    std::string defaultLocale = "en";
    std::vector<LocaleTableEntry> locales;

    // Locales are matched ignoring (ASCII) case, keys exactly.
    void RebuildIndex();
    bool HasLocale(const std::string& locale);
    // The locale's non-empty text, else the default locale's text (even an
    // empty one), else the key itself.
    std::string GetRaw(const std::string& locale, const std::string& key);
    void AddOrUpdateLocale(const LocalizationLocaleJson& localeJson);

    // Removes wrapping double quotes and turns "{next_line}" markers into
    // line breaks (or single spaces).
    static std::string NormalizeText(const std::string& raw, bool replaceNextLineWithNewline);
    // Android-style "%2$s" and sequential "%s"/"%d" arguments become
    // composite placeholders and are filled; an unfillable template comes
    // back converted but unfilled.
    static std::string FormatLocalized(const std::string& templateText, const std::vector<FormatArg>& args);

    // Builds a table keyed exactly: empty keys skipped, later duplicates win.
    static Table BuildTable(const std::vector<LocalizedStringEntry>& entries);
    static std::string LowerAscii(std::string text);

private:
    void EnsureIndex();
    const Table* FindTable(const std::string& locale);

    std::unique_ptr<std::unordered_map<std::string, Table>> _tables;
};

}  // namespace gv
