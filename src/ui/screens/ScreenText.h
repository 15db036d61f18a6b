#pragma once
// Display texts of the screens: the localised text of a key, or a built-in literal
// when the localisation service is missing or has no real text for the key.
#include <string>
#include <vector>

#include "core/FormatArg.h"

namespace gv {

class ILocalizationService;

class ScreenText {
public:
    // The localised text unless it is empty or the key itself; else the Chinese
    // literal when Chinese is active and one is given, else the English literal.
    static std::string Resolve(ILocalizationService* localization, const std::string& key, const std::string& english,
                               const std::string& chinese = "");
    static std::string ResolveFormatted(ILocalizationService* localization, const std::string& key,
                                        const std::vector<FormatArg>& args, const std::string& english,
                                        const std::string& chinese = "");
    // The game's service: its Chinese switch; another one: a locale code starting "zh".
    static bool IsChineseActive(ILocalizationService* localization);
    // "{0}" style literal formatting; the literal as it stands when it does not parse.
    static std::string FormatLiteral(const std::string& format, const std::vector<FormatArg>& args);
};

}  // namespace gv
