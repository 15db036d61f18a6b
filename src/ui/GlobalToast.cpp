/*
 * Turns calls from anywhere in the game into requests on the one overlay service, and drops blank
 * text and calls made while no application runs. The showing calls create the service when needed,
 * while hiding and clearing act on an existing one and build nothing. Messages are trimmed here
 * before they are handed on, and a hold time passed as a plain number becomes the default if it is
 * not positive.
 */
#include "ui/GlobalToast.h"

#include <string_view>

#include "engine/core/Application.h"
#include "services/CompositeFormat.h"
#include "ui/GlobalToastService.h"

namespace gv {
namespace {

bool Playing() { return engine::Application::Current() != nullptr; }

// Length of the white space that starts (or ends) the text at `s`, 0 when none.
size_t SpaceAtFront(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (s.substr(0, 2) == "\xC2\xA0") return 2;      // no-break space
    if (s.substr(0, 3) == "\xE3\x80\x80") return 3;  // ideographic space
    return 0;
}

size_t SpaceAtBack(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(s.back());
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    // The size test must come first: size() - 2 is unsigned and would wrap on a one-byte string,
    // making substr throw. The front version needs no test, as substr(0, n) shortens itself.
    if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") return 2;
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") return 3;
    return 0;
}

}  // namespace

std::string GlobalToast::Trim(const std::string& text) {
    // Works on a view, so nothing is copied until the end. Kinds of space may be mixed, since each
    // pass removes one; all-blank text empties in the first loop and gives an empty string.
    std::string_view s = text;
    while (size_t n = SpaceAtFront(s)) s.remove_prefix(n);
    while (size_t n = SpaceAtBack(s)) s.remove_suffix(n);
    return std::string(s);
}

std::string GlobalToast::FormatDelta(const std::string& format, int value) {
    std::string out;
    // A format that TryFormat rejects falls back to a plus sign and the number, so 5 gives +5.
    if (CompositeFormat::TryFormat(format, {FormatArg(value)}, out)) return out;
    return "+" + std::to_string(value);
}

void GlobalToast::EnsureInitialized() {
    if (!Playing()) return;
    if (GlobalToastService::ActiveInstance() == nullptr) GlobalToastService::EnsureInstance();
}

void GlobalToast::Show(const std::string& message, const std::string& mergeKey, float holdSeconds) {
    if (!Playing() || IsBlank(message)) return;
    GlobalToastOptions options;
    options.MergeKey = mergeKey;
    options.HoldSeconds = holdSeconds > 0.f ? holdSeconds : GlobalToastConfig::DefaultHoldSeconds;
    if (GlobalToastService* service = GlobalToastService::EnsureInstance()) service->ShowInternal(Trim(message), options);
}

void GlobalToast::Show(const std::string& message, const GlobalToastOptions* options) {
    if (!Playing() || IsBlank(message)) return;
    GlobalToastOptions copy = options ? options->Clone() : GlobalToastOptions{};
    if (GlobalToastService* service = GlobalToastService::EnsureInstance()) service->ShowInternal(Trim(message), copy);
}

void GlobalToast::ShowNumericDelta(const std::string& mergeKey, int delta, const std::string& format, float holdSeconds) {
    if (!Playing() || delta <= 0) return;
    const std::string fmt = format.empty() ? "+{0}" : format;
    GlobalToastOptions options;
    // Blank keys share one default key, so such calls add up in one toast: 5 and then 3 turn a
    // visible +5 into +8.
    options.MergeKey = IsBlank(mergeKey) ? "numeric_delta" : Trim(mergeKey);
    options.HasNumericDelta = true;
    options.NumericDelta = delta;
    options.NumericFormat = fmt;
    options.HoldSeconds = holdSeconds > 0.f ? holdSeconds : GlobalToastConfig::DefaultHoldSeconds;
    if (GlobalToastService* service = GlobalToastService::EnsureInstance()) service->ShowInternal(FormatDelta(fmt, delta), options);
}

void GlobalToast::HideAll() {
    if (!Playing()) return;
    if (GlobalToastService* service = GlobalToastService::ActiveInstance()) service->HideAllInternal();
}

void GlobalToast::ClearByKey(const std::string& mergeKey) {
    if (!Playing() || IsBlank(mergeKey)) return;
    if (GlobalToastService* service = GlobalToastService::ActiveInstance()) service->ClearByKeyInternal(Trim(mergeKey));
}

}  // namespace gv
