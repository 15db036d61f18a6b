#pragma once
// The social unlock of the first passive talent, granted without any outside service,
// and the credits dialog.

#include "core/ISocialService.h"

namespace gv {

class IAnalyticsService;
class IProgressService;

class StandaloneSocialService : public ISocialService {
public:
    StandaloneSocialService(IProgressService* progress, IAnalyticsService* analytics)
        : _progress(progress), _analytics(analytics) {}

    void UnlockThrowingMasteryViaSocial(std::function<void(bool success)> onComplete) override;
    void OpenCreditsOrMoreGames() override;

private:
    IProgressService* _progress;
    IAnalyticsService* _analytics;
};

}  // namespace gv
