/*
 * Chooses the words a screen shows: the localisation service is tried first, then the literals the
 * caller passed in. Both resolving methods share one test for real text and one language check,
 * and the formatted one also fills in the fallback's placeholders. No state is kept between calls.
 */
#include "ui/screens/ScreenText.h"

#include <cctype>

#include "core/ILocalizationService.h"
#include "services/CompositeFormat.h"
#include "services/LocalizationService.h"

namespace gv {
namespace {
// Text equal to its key counts as a missing translation, so raw keys do not reach the player.
bool IsRealText(const std::string& text, const std::string& key) { return !text.empty() && text != key; }

// Accepts "zh", "ZH" and "zh-CN", but not "z". The casts matter because tolower is undefined for
// negative char values.
bool StartsWithZh(const std::string& code) {
    return code.size() >= 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'z' &&
           std::tolower(static_cast<unsigned char>(code[1])) == 'h';
}
}  // namespace

std::string ScreenText::Resolve(ILocalizationService* localization, const std::string& key, const std::string& english,
                                const std::string& chinese) {
    if (localization != nullptr && !key.empty()) {
        std::string text = localization->Get(key);
        if (IsRealText(text, key)) return text;
    }
    if (!chinese.empty() && IsChineseActive(localization)) return chinese;
    return english;
}

std::string ScreenText::ResolveFormatted(ILocalizationService* localization, const std::string& key,
                                         const std::vector<FormatArg>& args, const std::string& english,
                                         const std::string& chinese) {
    if (localization != nullptr && !key.empty()) {
        std::string text = localization->GetFormatted(key, args);
        if (IsRealText(text, key)) return text;
    }
    const bool zh = !chinese.empty() && IsChineseActive(localization);
    return FormatLiteral(zh ? chinese : english, args);
}

bool ScreenText::IsChineseActive(ILocalizationService* localization) {
    if (localization == nullptr) return false;
    if (auto* game = dynamic_cast<LocalizationService*>(localization)) return game->IsChineseActive();
    return StartsWithZh(localization->CurrentLocaleCode());
}

std::string ScreenText::FormatLiteral(const std::string& format, const std::vector<FormatArg>& args) {
    std::string out;
    // The output is used on success only.
    return CompositeFormat::TryFormat(format, args, out) ? out : format;
}

}  // namespace gv
