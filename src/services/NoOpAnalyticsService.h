/*
 * Accepts analytics calls and drops their names and parameters unread, null parameters included.
 */
#pragma once
// Records nothing.

#include "core/IAnalyticsService.h"

namespace gv {

class NoOpAnalyticsService : public IAnalyticsService {
public:
    void LogScreen(const std::string&) override {}
    void LogEvent(const std::string&, const Parameters*) override {}
};

}  // namespace gv
