#pragma once
// What every caller uses to show a global toast: short notices above every screen and
// dialog of every scene, merged by key, throttled when repeated, stacked up to three
// high and never taking input. Does nothing while no engine application runs.
#include <string>

#include "ui/GlobalToastConfig.h"

namespace gv {

class GlobalToast {
public:
    static void EnsureInitialized();
    static void Show(const std::string& message, const std::string& mergeKey = {},
                     float holdSeconds = GlobalToastConfig::DefaultHoldSeconds);
    static void Show(const std::string& message, const GlobalToastOptions* options);
    static void ShowNumericDelta(const std::string& mergeKey, int delta, const std::string& format = {},
                                 float holdSeconds = GlobalToastConfig::DefaultHoldSeconds);
    static void HideAll();
    static void ClearByKey(const std::string& mergeKey);

    // Text helpers shared with the overlay: white space is trimmed at both ends
    // (ASCII, no-break and ideographic spaces); "{0}" takes the number.
    static std::string Trim(const std::string& text);
    static bool IsBlank(const std::string& text) { return Trim(text).empty(); }
    static std::string FormatDelta(const std::string& format, int value);
};

}  // namespace gv
