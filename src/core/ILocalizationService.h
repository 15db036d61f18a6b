#pragma once
// Resolves localisation keys to the texts of the chosen language.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/FormatArg.h"

namespace gv {

class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;

    virtual LanguageType CurrentLanguage() const = 0;
    virtual const std::string& CurrentLocaleCode() const = 0;
    virtual void SetLanguage(LanguageType language) = 0;
    // Never fails: a missing key gives the key itself.
    virtual std::string Get(const std::string& key) = 0;
    virtual std::string GetFormatted(const std::string& key, const std::vector<FormatArg>& args) = 0;
    // Line-break markers become single spaces.
    virtual std::string GetSingleLine(const std::string& key) = 0;
};

}  // namespace gv
