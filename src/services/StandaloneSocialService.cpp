/*
 * Performs the social actions locally: the unlock goes straight to the progress service and the
 * credits request to the screen router, each with an analytics event.
 */
#include "services/StandaloneSocialService.h"

#include "core/DiagLogger.h"
#include "core/IAnalyticsService.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "services/ProgressService.h"

namespace gv {

void StandaloneSocialService::UnlockThrowingMasteryViaSocial(std::function<void(bool success)> onComplete) {
    bool changed = false;
    // Only ProgressService has the free unlock; any other implementation goes through
    // TryUpgradeSpell.
    if (auto* progress = dynamic_cast<ProgressService*>(_progress))
        changed = progress->UnlockThrowingMasteryFree();
    else if (_progress != nullptr)
        changed = _progress->TryUpgradeSpell(MagicSchool::Passive, 1);
    if (_analytics != nullptr) _analytics->LogEvent("social_unlock_throwing_mastery", nullptr);
    DiagLogger::Log("SOCIAL", std::string("Standalone Throwing Mastery unlock completed (changed=") +
                                  (changed ? "True" : "False") + ").");
    // Success means the request completed; it is true even when changed is false.
    if (onComplete) onComplete(true);
}

void StandaloneSocialService::OpenCreditsOrMoreGames() {
    if (_analytics != nullptr) _analytics->LogEvent("open_credits", nullptr);
    if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->OpenDialog(DialogId::Credits);
}

}  // namespace gv
