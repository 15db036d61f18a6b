#pragma once
// The game's localisation: chosen language, its locale code and key lookup
// with fallbacks to English and to the key itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/GameEnumExtensions.h"
#include "core/ILocalizationService.h"
#include "services/LocalizationDatabaseSO.h"

namespace gv {

class ISaveService;

class LocalizationService final : public ILocalizationService {
public:
    static constexpr int ChineseLanguage = 7;
    static constexpr const char* LocaleChinese = "zh";
    static constexpr const char* LocaleEnglish = "en";

    using DeviceLanguageProvider = std::function<SystemLanguageKind()>;

    // Both may be null. The device language is read from the platform unless
    // a provider is given.
    LocalizationService(LocalizationDatabaseSO* database, ISaveService* saveService,
                        DeviceLanguageProvider deviceLanguage = {});

    LanguageType CurrentLanguage() const override { return _currentLanguage; }
    const std::string& CurrentLocaleCode() const override { return _currentLocaleCode; }
    void SetLanguage(LanguageType language) override;
    std::string Get(const std::string& key) override;
    std::string GetFormatted(const std::string& key, const std::vector<FormatArg>& args) override;
    std::string GetSingleLine(const std::string& key) override;

    void SetLocaleCode(const std::string& localeCode);
    LanguageType CycleNextLanguage();
    LanguageType CycleNextLanguageWithChinese();
    bool IsChineseActive() const;
    std::string GetLanguageShortLabel(LanguageType language);

    // The platform's language as the locale rules group it.
    static SystemLanguageKind PlatformDeviceLanguage();

private:
    void ApplyLanguage(LanguageType language, bool saveAndPublish);
    std::string GetRawText(const std::string& key);
    bool IsChineseSupported();
    void EnsureRuntimeZhLoaded();

    LocalizationDatabaseSO* _database;
    ISaveService* _saveService;
    DeviceLanguageProvider _deviceLanguage;
    std::unique_ptr<LocalizationDatabaseSO::Table> _runtimeZhTable;
    bool _triedLoadingRuntimeZh = false;
    LanguageType _currentLanguage = LanguageType::English;
    std::string _currentLocaleCode = LocaleEnglish;
};

}  // namespace gv
