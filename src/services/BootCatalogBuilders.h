#pragma once
// Builds the service-side catalogs from the bundled "RawData/" texts. A missing
// resource gives an empty catalog; a bad one an empty catalog and one warning.
#include <array>
#include <memory>
#include <string_view>

namespace gv {

class HelpTopicDatabaseSO;
class LocalizationDatabaseSO;
class RealSizeDatabaseSO;

class BootCatalogBuilders {
public:
    static constexpr std::string_view HelpTopicsResourcePath = "RawData/help_topics";
    static constexpr std::string_view LocalizationFolder = "RawData/Localization/";
    static constexpr std::string_view RealSizeResourcePath = "RawData/size_config";
    // Chinese is loaded later, by the localisation service itself.
    static constexpr std::array<std::string_view, 5> BundledLocales{"en", "ru", "de", "fr", "it"};

    static std::shared_ptr<HelpTopicDatabaseSO> BuildHelpTopicDatabase();
    static std::shared_ptr<LocalizationDatabaseSO> BuildLocalizationDatabase();
    static std::shared_ptr<RealSizeDatabaseSO> BuildRealSizeDatabase();
};

}  // namespace gv
