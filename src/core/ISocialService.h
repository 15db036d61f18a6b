/*
 * Declares a social unlock reporting success through a callback, and a credits-or-more-games
 * action.
 */
#pragma once

#include <functional>

namespace gv {

class ISocialService {
public:
    virtual ~ISocialService() = default;

    virtual void UnlockThrowingMasteryViaSocial(std::function<void(bool success)> onComplete) = 0;
    virtual void OpenCreditsOrMoreGames() = 0;
};

}  // namespace gv
