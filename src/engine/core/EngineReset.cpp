#include "engine/core/EngineReset.h"

#include "engine/core/DestroyQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"

namespace engine {

void ResetEngineForTests() {
    SceneManager::ResetForTests();
    DestroyQueue::ResetForTests();
    Templates::ResetForTests();
}

}  // namespace engine
