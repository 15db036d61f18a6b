/*
 * Puts the engine's static state back to its starting point through each subsystem's own reset,
 * scenes first and instance ids last.
 */
#include "engine/core/EngineReset.h"

#include "engine/core/DestroyQueue.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SdlInput.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace engine {

void ResetEngineForTests() {
    SceneManager::ResetForTests();
    // Drops pending requests without running hooks, and frees whatever was retired up to here.
    DestroyQueue::ResetForTests();
    Templates::ResetForTests();
    Time::ResetForTests();
    Input::ResetForTests();
    ResetSdlFingerIdsForTests();
    Random::ResetForTests();
    Screen::ResetForTests();
    Object::ResetInstanceIdsForTests();  // after the scenes, whose objects are gone now
}

}  // namespace engine
