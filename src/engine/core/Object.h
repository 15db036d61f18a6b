#pragma once
// Base of everything the engine owns (game objects and components). It carries the
// liveness token that weak handles (engine::Ref) watch.
#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int64_t InstanceId() const { return _instanceId; }
    // Ids count again from 1, as in a new process: test fixtures call it once every object is
    // gone, so what a view derives from its id does not depend on the cases run before.
    static void ResetInstanceIdsForTests();
    // True once Destroy was asked for; the object stays usable until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Weak view of the liveness token; expires when the object is deleted.
    std::weak_ptr<const void> LifeToken() const { return _lifeToken; }

protected:
    void MarkDestroyRequested() { _destroyRequested = true; }

private:
    friend class DestroyQueue;
    std::shared_ptr<const void> _lifeToken;
    int64_t _instanceId;
    bool _destroyRequested = false;
};

}  // namespace engine
