#pragma once
// Deferred destruction: Destroy() only marks; the end of the frame runs OnDisable and
// OnDestroy and deletes. Weak handles turn null at that point.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;

class DestroyQueue {
public:
    static void Request(Object* object);
    // End of frame: destroys everything requested, including requests made by OnDestroy.
    static void Flush();
    // Hooks then deletion, right now (scene unloads; never from inside a hook).
    static void DestroyNow(GameObject* object);
    // Keeps a detached object alive until the next flush (a replaced transform).
    static void Retire(std::unique_ptr<Object> object);
    static int PendingCount();
    static void ResetForTests();

private:
    static void DestroyComponentNow(Component* component);
};

}  // namespace engine
