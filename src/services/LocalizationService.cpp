/*
 * Chooses the active language and serves texts in it. All language changes go through
 * ApplyLanguage, which resolves the choice to a locale code, falls back to English when the texts
 * are lacking, and then optionally saves and publishes. The chosen language and the resolved code
 * are kept apart, so the choice may be System while the code names a real locale. Lookups go
 * through GetRawText, where Chinese has an extra source: a text resource loaded once, on demand,
 * when the database cannot serve it. Get, GetSingleLine and GetFormatted differ only in what they
 * do to the raw text.
 */
#include "services/LocalizationService.h"

#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ISaveService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "services/SaveService.h"

namespace gv {
namespace {

constexpr LanguageType Chinese = static_cast<LanguageType>(LocalizationService::ChineseLanguage);

// Values outside this range do not count as a saved choice, and the constructor then keeps the
// language from GameConfig.
bool IsStoredLanguage(int value) { return value >= 1 && value <= LocalizationService::ChineseLanguage; }

// Only the first argument is lowered, so the second must already be lower case.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    return LocalizationDatabaseSO::LowerAscii(a) == b;
}

}  // namespace

LocalizationService::LocalizationService(LocalizationDatabaseSO* database, ISaveService* saveService,
                                         DeviceLanguageProvider deviceLanguage)
    : _database(database), _saveService(saveService), _deviceLanguage(std::move(deviceLanguage)) {
    // The provider must be callable before ApplyLanguage runs, which calls it on every change.
    if (!_deviceLanguage) _deviceLanguage = &LocalizationService::PlatformDeviceLanguage;
    LanguageType language = GameConfig::Language();
    if (_saveService != nullptr) {
        int saved = _saveService->GlobalSettings().languageType;
        if (IsStoredLanguage(saved)) language = static_cast<LanguageType>(saved);
    }
    // Start-up only adopts the language: nothing is saved and no event goes out.
    ApplyLanguage(language, false);
}

SystemLanguageKind LocalizationService::PlatformDeviceLanguage() {
    switch (engine::Platform::SystemLanguage()) {
        case engine::SystemLanguage::English: return SystemLanguageKind::English;
        case engine::SystemLanguage::Russian: return SystemLanguageKind::Russian;
        case engine::SystemLanguage::German: return SystemLanguageKind::German;
        case engine::SystemLanguage::French: return SystemLanguageKind::French;
        case engine::SystemLanguage::Italian: return SystemLanguageKind::Italian;
        case engine::SystemLanguage::Chinese: return SystemLanguageKind::Chinese;
        default: return SystemLanguageKind::Other;
    }
}

void LocalizationService::ApplyLanguage(LanguageType language, bool saveAndPublish) {
    _currentLanguage = language;
    const SystemLanguageKind device = _deviceLanguage();
    std::string code;
    // A Chinese device gets Chinese only if texts for it exist; otherwise the code comes from
    // ToLocaleCode.
    if (language == LanguageType::System) {
        code = device == SystemLanguageKind::Chinese && IsChineseSupported() ? LocaleChinese
                                                                              : ToLocaleCode(language, device);
    } else if (language == Chinese) {
        // Without Chinese texts the code becomes English, but _currentLanguage still holds the
        // player's choice.
        code = IsChineseSupported() ? LocaleChinese : LocaleEnglish;
    } else {
        code = ToLocaleCode(language, device);
    }
    // Chinese skips this check because its texts may come from the runtime table, which HasLocale
    // does not know about.
    if (code != LocaleChinese && _database != nullptr && !_database->HasLocale(code)) code = LocaleEnglish;
    _currentLocaleCode = code;
    GameConfig::SetLanguage(language);

    if (!saveAndPublish) return;
    if (_saveService != nullptr) {
        _saveService->GlobalSettings().languageType = static_cast<int>(language);
        // The concrete service has an overload taking a flag; other implementations are saved
        // through the interface.
        if (auto* concrete = dynamic_cast<SaveService*>(_saveService))
            concrete->SaveGlobalSettings(false);
        else
            _saveService->SaveGlobalSettings();
    }
    // Published last, so listeners that ask for texts already get the new language.
    GameEventBus::Publish(LanguageChangedEvent{language, _currentLocaleCode});
}

void LocalizationService::SetLanguage(LanguageType language) { ApplyLanguage(language, true); }

void LocalizationService::SetLocaleCode(const std::string& localeCode) {
    const std::string code = LocalizationDatabaseSO::LowerAscii(localeCode);
    // Stays in force for any code not matched below, so an unknown code selects English.
    LanguageType language = LanguageType::English;
    if (code == "zh" || code == "zh-cn" || code == "zh-hans") language = Chinese;
    else if (code == "ru") language = LanguageType::Russian;
    else if (code == "de") language = LanguageType::German;
    else if (code == "fr") language = LanguageType::French;
    else if (code == "it") language = LanguageType::Italian;
    else if (code == "system" || code == "sys") language = LanguageType::System;
    ApplyLanguage(language, true);
}

LanguageType LocalizationService::CycleNextLanguage() {
    const int current = static_cast<int>(_currentLanguage);
    // Steps by enum value: 1 to 5 move up by one, and anything else goes to System.
    const LanguageType next = current >= 1 && current <= 5 ? static_cast<LanguageType>(current + 1)
                                                           : LanguageType::System;
    ApplyLanguage(next, true);
    return next;
}

LanguageType LocalizationService::CycleNextLanguageWithChinese() {
    LanguageType next = LanguageType::System;
    // Follows its own order instead of the enum values: System, English, Chinese, Russian, German,
    // French, Italian, then System again. Chinese is offered even without texts, in which case
    // ApplyLanguage shows English.
    switch (static_cast<int>(_currentLanguage)) {
        case static_cast<int>(LanguageType::System): next = LanguageType::English; break;
        case static_cast<int>(LanguageType::English): next = Chinese; break;
        case ChineseLanguage: next = LanguageType::Russian; break;
        case static_cast<int>(LanguageType::Russian): next = LanguageType::German; break;
        case static_cast<int>(LanguageType::German): next = LanguageType::French; break;
        case static_cast<int>(LanguageType::French): next = LanguageType::Italian; break;
        default: next = LanguageType::System; break;
    }
    ApplyLanguage(next, true);
    return next;
}

bool LocalizationService::IsChineseActive() const { return EqualsIgnoreCase(_currentLocaleCode, LocaleChinese); }

std::string LocalizationService::GetLanguageShortLabel(LanguageType language) {
    // Only the System and Russian labels come from the catalog and follow the active language; the
    // others are fixed.
    switch (static_cast<int>(language)) {
        case static_cast<int>(LanguageType::System): return Get("sys");
        case static_cast<int>(LanguageType::Russian): return Get("rus");
        case static_cast<int>(LanguageType::German): return "Deutsch";
        case static_cast<int>(LanguageType::French): return "Fran\u00e7ais";
        case static_cast<int>(LanguageType::Italian): return "Italiano";
        case ChineseLanguage: return "\u7b80\u4f53\u4e2d\u6587";
        default: return "English";
    }
}

std::string LocalizationService::Get(const std::string& key) {
    if (key.empty()) return "";
    return LocalizationDatabaseSO::NormalizeText(GetRawText(key), true);
}

std::string LocalizationService::GetSingleLine(const std::string& key) {
    if (key.empty()) return "";
    return LocalizationDatabaseSO::NormalizeText(GetRawText(key), false);
}

std::string LocalizationService::GetFormatted(const std::string& key, const std::vector<FormatArg>& args) {
    if (key.empty()) return "";
    // Takes the raw text because FormatLocalized normalizes it itself; going through Get would
    // strip wrapping quotes twice.
    return LocalizationDatabaseSO::FormatLocalized(GetRawText(key), args);
}

std::string LocalizationService::GetRawText(const std::string& key) {
    if (EqualsIgnoreCase(_currentLocaleCode, LocaleChinese)) {
        if (_database != nullptr && _database->HasLocale(LocaleChinese)) {
            std::string text = _database->GetRaw(LocaleChinese, key);
            // GetRaw returns the key when it finds nothing, so a result equal to the key is
            // treated as a miss and the runtime table is tried.
            if (!text.empty() && text != key) return text;
        }
        EnsureRuntimeZhLoaded();
        if (_runtimeZhTable) {
            auto it = _runtimeZhTable->find(key);
            if (it != _runtimeZhTable->end() && !it->second.empty()) return it->second;
        }
    }
    if (_database == nullptr) return key;
    // A Chinese miss ends here too and gets the default locale's text or, failing that, the key.
    return _database->GetRaw(_currentLocaleCode, key);
}

bool LocalizationService::IsChineseSupported() {
    // The database is asked first, so the resource is loaded only when it is needed.
    if (_database != nullptr && _database->HasLocale(LocaleChinese)) return true;
    EnsureRuntimeZhLoaded();
    return _runtimeZhTable && !_runtimeZhTable->empty();
}

void LocalizationService::EnsureRuntimeZhLoaded() {
    if (_triedLoadingRuntimeZh) return;
    // Set before the attempt, so a missing or malformed resource is tried once and not on every
    // text lookup.
    _triedLoadingRuntimeZh = true;
    std::string text;
    if (!engine::Resources::LoadText("RawData/Localization/zh", text) || text.empty()) return;
    LocalizationLocaleJson localeJson;
    std::string error;
    if (!engine::JsonFromText(text, localeJson, &error)) {
        DiagLogger::Warn("LOC", "Failed to load runtime zh.json fallback: " + error);
        return;
    }
    if (localeJson.entries.empty()) return;
    // BuildTable skips empty keys, so the table can be empty even though entries were read;
    // IsChineseSupported checks for that.
    _runtimeZhTable = std::make_unique<LocalizationDatabaseSO::Table>(LocalizationDatabaseSO::BuildTable(localeJson.entries));
}

}  // namespace gv
