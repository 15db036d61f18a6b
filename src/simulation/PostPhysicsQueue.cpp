#include "simulation/PostPhysicsQueue.h"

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
    if (n == 0) return 0;
    for (size_t i = 0; i < n; ++i) {
        try {
            if (executor) executor(_queue[i].get(), world);
        } catch (...) {
            _pool.Release(std::move(_queue[i]));
            _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(i + 1));
            throw;
        }
        _pool.Release(std::move(_queue[i]));
    }
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int32_t>(n);
}

void PostPhysicsQueue::Clear() {
    for (auto& action : _queue) _pool.Release(std::move(action));
    _queue.clear();
}

const PostAction* PostPhysicsQueue::Peek(int32_t index) const {
    if (index < 0 || index >= PendingCount()) return nullptr;
    return _queue[static_cast<size_t>(index)].get();
}

}  // namespace gv
