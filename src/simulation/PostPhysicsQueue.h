#pragma once
// FIFO of deferred world changes. Actions come from a pool so a busy tick allocates
// nothing; the queue owns an action from Enqueue until it is applied or cleared.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ObjectPool.h"
#include "simulation/PostAction.h"

namespace gv {

class WorldModel;

class PostPhysicsQueue {
public:
    using Executor = std::function<void(PostAction*, WorldModel*)>;

    explicit PostPhysicsQueue(int32_t prewarmCount);

    int32_t PendingCount() const { return static_cast<int32_t>(_queue.size() - _droppedDuringFlush); }
    int32_t IdleCount() const { return _pool.CountInactive(); }

    void Enqueue(PostActionType actionType, std::shared_ptr<BaseModel> subject,
                 std::shared_ptr<BaseModel> secondary = nullptr, std::shared_ptr<void> payload = nullptr,
                 int32_t intArg = 0, float floatArg = 0.f, bool boolArg = false);

    // Applies the actions queued when the flush starts; what they queue waits for the
    // next flush. When an action throws, the applied ones and the failing one leave the
    // queue (back in the pool), the rest stay queued, and the error goes on. A flush
    // started by an action of a running flush does nothing.
    int32_t Flush(WorldModel* world, const Executor& executor);

    // Drops every queued action. Called by an action of a running flush, the actions
    // not yet applied are dropped too once the running one is done.
    void Clear();

    // The action at a queue position (for inspection); null outside the queue.
    const PostAction* Peek(int32_t index) const;

private:
    // Takes the first `consumed` entries out of the queue once a flush is over.
    void FinishFlush(size_t consumed);

    std::vector<std::unique_ptr<PostAction>> _queue;
    bool _flushing = false;
    size_t _droppedDuringFlush = 0;  // entries at the front that a Clear during the flush dropped
    ObjectPool<std::unique_ptr<PostAction>> _pool;
};

}  // namespace gv
