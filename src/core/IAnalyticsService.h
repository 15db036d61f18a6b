/*
 * Declares how game code reports screen views and named events, the latter with optional string
 * details, leaving delivery to the implementation.
 */
#pragma once

#include <map>
#include <string>

namespace gv {

class IAnalyticsService {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~IAnalyticsService() = default;

    virtual void LogScreen(const std::string& screenName) = 0;
    // `parameters` may be null.
    virtual void LogEvent(const std::string& eventName, const Parameters* parameters) = 0;
};

}  // namespace gv
