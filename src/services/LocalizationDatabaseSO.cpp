/*
 * Stores texts per locale and fills their arguments. The public locales list is the source;
 * lower-cased locale names map to hash tables built from it on first use, and again when the
 * number of locales differs. GetRaw looks texts up as stored, while NormalizeText and
 * FormatLocalized are static steps a caller applies afterwards. FormatLocalized rewrites
 * percent-style arguments as brace placeholders and leaves the filling to CompositeFormat.
 */
#include "services/LocalizationDatabaseSO.h"

#include <charconv>
#include <string_view>

#include "services/CompositeFormat.h"

namespace gv {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the searched text is
        // not replaced again.
        pos += to.size();
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of an indexed argument "%<digits>$<s|d|i|f>" starting at pos, else 0.
size_t IndexedArgumentLength(const std::string& text, size_t pos, std::string_view& digits) {
    if (text[pos] != '%') return 0;
    size_t i = pos + 1;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // Requires at least one digit, then '$', then room for a type letter. "%2$s" passes with
    // digits "2" and length 4.
    if (i == pos + 1 || i + 1 >= text.size() || text[i] != '$') return 0;
    const char type = text[i + 1];
    if (type != 's' && type != 'd' && type != 'i' && type != 'f') return 0;
    digits = std::string_view(text).substr(pos + 1, i - pos - 1);
    return i + 2 - pos;
}

}  // namespace

std::string LocalizationDatabaseSO::LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

LocalizationDatabaseSO::Table LocalizationDatabaseSO::BuildTable(const std::vector<LocalizedStringEntry>& entries) {
    Table table(entries.size());
    for (const auto& entry : entries) {
        if (entry.key.empty()) continue;
        table[entry.key] = entry.value;
    }
    return table;
}

void LocalizationDatabaseSO::RebuildIndex() {
    auto tables = std::make_unique<std::unordered_map<std::string, Table>>();
    for (const auto& locale : locales) {
        if (locale.locale.empty()) continue;
        (*tables)[LowerAscii(locale.locale)] = BuildTable(locale.entries);
    }
    _tables = std::move(tables);
}

void LocalizationDatabaseSO::EnsureIndex() {
    if (!_tables || _tables->size() != locales.size()) RebuildIndex();
}

const LocalizationDatabaseSO::Table* LocalizationDatabaseSO::FindTable(const std::string& locale) {
    // Dereferences _tables, so EnsureIndex or RebuildIndex must have run first.
    auto it = _tables->find(LowerAscii(locale));
    return it == _tables->end() ? nullptr : &it->second;
}

bool LocalizationDatabaseSO::HasLocale(const std::string& locale) {
    if (locale.empty()) return false;
    EnsureIndex();
    return FindTable(locale) != nullptr;
}

std::string LocalizationDatabaseSO::GetRaw(const std::string& locale, const std::string& key) {
    if (key.empty()) return "";
    EnsureIndex();
    if (!locale.empty()) {
        if (const Table* table = FindTable(locale)) {
            auto it = table->find(key);
            // An empty translation counts as missing and falls through to the default locale.
            if (it != table->end() && !it->second.empty()) return it->second;
        }
    }
    if (const Table* fallback = FindTable(defaultLocale)) {
        auto it = fallback->find(key);
        if (it != fallback->end()) return it->second;
    }
    return key;
}

void LocalizationDatabaseSO::AddOrUpdateLocale(const LocalizationLocaleJson& localeJson) {
    if (localeJson.locale.empty()) return;
    const std::string wanted = LowerAscii(localeJson.locale);
    LocaleTableEntry* target = nullptr;
    for (auto& entry : locales) {
        if (LowerAscii(entry.locale) == wanted) {
            target = &entry;
            break;
        }
    }
    if (target == nullptr) {
        // The locale is added before its address is taken, because push_back may move the existing
        // elements.
        locales.push_back(LocaleTableEntry{localeJson.locale, {}});
        target = &locales.back();
    }
    target->entries = localeJson.entries;
    // Rebuilt at once: replacing the entries of a known locale leaves the locale count unchanged,
    // which EnsureIndex would not notice.
    RebuildIndex();
}

std::string LocalizationDatabaseSO::NormalizeText(const std::string& raw, bool replaceNextLineWithNewline) {
    if (raw.empty()) return "";
    std::string text = raw;
    // The length check keeps a lone quote from serving as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (replaceNextLineWithNewline) {
        // The longest form goes first so that the spaces around a marker vanish with it: "A
        // {next_line} B" becomes "A" and "B" on two lines with no stray spaces.
        ReplaceAll(text, " {next_line} ", "\n");
        ReplaceAll(text, " {next_line}", "\n");
        ReplaceAll(text, "{next_line} ", "\n");
        ReplaceAll(text, "{next_line}", "\n");
    } else {
        ReplaceAll(text, " {next_line} ", " ");
        ReplaceAll(text, "{next_line}", " ");
    }
    return text;
}

std::string LocalizationDatabaseSO::FormatLocalized(const std::string& templateText, const std::vector<FormatArg>& args) {
    if (templateText.empty()) return "";
    // Markers must be gone before formatting, since "{next_line}" is not a valid placeholder and
    // TryFormat would reject the whole text.
    std::string text = NormalizeText(templateText, true);
    // With no arguments, placeholders stay as written and only the doubled percent sign is
    // reduced.
    if (args.empty()) {
        ReplaceAll(text, "%%", "%");
        return text;
    }

    // Indexed arguments, 1-based in the template, 0-based as placeholders.
    std::string converted;
    converted.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        std::string_view digits;
        const size_t length = IndexedArgumentLength(text, pos, digits);
        if (length == 0) {
            converted += text[pos++];
            continue;
        }
        int number = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // "%2$s" becomes "{1}". An index of 0 or one too large for an int is copied through
        // unchanged.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && number >= 1)
            converted += "{" + std::to_string(number - 1) + "}";
        else
            converted.append(text, pos, length);
        pos += length;
    }

    // Plain "%s" / "%d" in order of appearance, counted apart from the indexed ones.
    int sequential = 0;
    // Numbering starts at 0 whatever indexed arguments came before, so "%1$s %s" becomes "{0} {0}"
    // and both show the first argument.
    while (true) {
        size_t d = converted.find("%d");
        size_t s = converted.find("%s");
        size_t pos = std::min(d, s);
        if (pos == std::string::npos) break;
        converted.replace(pos, 2, "{" + std::to_string(sequential++) + "}");
    }

    ReplaceAll(converted, "%%", "%");
    std::string filled;
    if (CompositeFormat::TryFormat(converted, args, filled)) return filled;
    return converted;
}

}  // namespace gv
