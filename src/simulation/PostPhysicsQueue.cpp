/*
 * Actions are taken from the pool, filled in and appended, then handed in order to an executor
 * that applies them to the world. Flush fixes its end before the first action runs, so work queued
 * by an action lands behind that end and waits. Clear cannot pull entries from under a running
 * flush, so it records how many to drop, and FinishFlush, which closes a flush on success and on
 * an exception alike, takes them out.
 */
#include "simulation/PostPhysicsQueue.h"

#include <algorithm>

namespace gv {

namespace {
constexpr int kIdleCap = 2048;
}

PostPhysicsQueue::PostPhysicsQueue(int32_t prewarmCount)
    : _pool([] { return std::make_unique<PostAction>(); }, nullptr,
            [](std::unique_ptr<PostAction>& action) { action->Reset(); }, prewarmCount, kIdleCap) {
    _queue.reserve(64);
    _pool.Prewarm(prewarmCount);
}

void PostPhysicsQueue::Enqueue(PostActionType actionType, std::shared_ptr<BaseModel> subject,
                               std::shared_ptr<BaseModel> secondary, std::shared_ptr<void> payload, int32_t intArg,
                               float floatArg, bool boolArg) {
    if (actionType == PostActionType::None) return;
    auto action = _pool.Get();
    action->ActionType = actionType;
    action->Subject = std::move(subject);
    action->Secondary = std::move(secondary);
    action->Payload = std::move(payload);
    action->IntArg = intArg;
    action->FloatArg = floatArg;
    action->BoolArg = boolArg;
    _queue.push_back(std::move(action));
}

int32_t PostPhysicsQueue::Flush(WorldModel* world, const Executor& executor) {
    const size_t n = _queue.size();
    if (n == 0 || _flushing) return 0;
    _flushing = true;
    size_t applied = 0;
    // A Clear from inside an action stops the loop: what it dropped is not applied.
    for (size_t i = 0; i < n && _droppedDuringFlush == 0; ++i) {
        try {
            if (executor) executor(_queue[i].get(), world);
        } catch (...) {
            // The + 1 takes out the failing action too, so the next flush does not meet it again.
            FinishFlush(i + 1);
            throw;
        }
        _pool.Release(std::move(_queue[i]));
        _queue[i] = nullptr;
        applied = i + 1;
    }
    FinishFlush(applied);
    return static_cast<int32_t>(applied);
}

void PostPhysicsQueue::FinishFlush(size_t consumed) {
    // With 5 queued and the second action calling Clear, 2 were applied but 5 dropped, so 5 leave
    // the queue; anything enqueued after that Clear stays.
    consumed = std::max(consumed, _droppedDuringFlush);
    for (size_t i = 0; i < consumed; ++i)
        if (_queue[i]) _pool.Release(std::move(_queue[i]));
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(consumed));
    _droppedDuringFlush = 0;
    _flushing = false;
}

void PostPhysicsQueue::Clear() {
    if (_flushing) {
        // The running flush still uses its current action; it takes these out when done.
        _droppedDuringFlush = _queue.size();
        return;
    }
    for (auto& action : _queue) _pool.Release(std::move(action));
    _queue.clear();
}

const PostAction* PostPhysicsQueue::Peek(int32_t index) const {
    if (index < 0 || index >= PendingCount()) return nullptr;
    // Skips the front entries that a Clear dropped but the running flush still holds.
    return _queue[static_cast<size_t>(index) + _droppedDuringFlush].get();
}

}  // namespace gv
