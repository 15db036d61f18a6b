#include "engine/platform/StreamingAssetQueue.h"

#include <exception>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

bool ReadFromDisk(const std::string& file, std::string& out) {
    return FileSystem::Real().ReadText(file, out);
}

} // namespace

StreamingAssetQueue::StreamingAssetQueue() : _reader(ReadFromDisk) {}

StreamingAssetQueue::~StreamingAssetQueue() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void StreamingAssetQueue::Request(std::string file, double timeoutSeconds, Callback callback) {
    std::lock_guard lock(_mutex);
    const uint64_t id = _nextId++;
    Pending pending;
    pending.callback = std::move(callback);
    if (timeoutSeconds > 0) {
        pending.deadline = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(timeoutSeconds));
    }
    _pending.emplace(id, std::move(pending));
    _jobs.push_back({id, std::move(file)});
    if (!_worker.joinable()) _worker = std::thread([this] { WorkerLoop(); });
    _wake.notify_one();
}

void StreamingAssetQueue::RequestFailed(Callback callback) {
    std::lock_guard lock(_mutex);
    const uint64_t id = _nextId++;
    _pending.emplace(id, Pending{std::nullopt, std::move(callback)});
    _results.push_back({id, false, {}});
}

void StreamingAssetQueue::WorkerLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_stop) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        if (!_pending.count(job.id)) continue; // timed out or dropped before it started
        Reader reader = _reader;
        lock.unlock();
        Result result{job.id, false, {}};
        try {
            result.ok = reader(job.file, result.text);
        } catch (const std::exception& e) {
            EngineLog::Warn("StreamingAssets", "read of '" + job.file + "' failed: " + e.what());
            result.ok = false;
        }
        if (!result.ok) result.text.clear();
        lock.lock();
        if (_pending.count(job.id)) _results.push_back(std::move(result));
    }
}

void StreamingAssetQueue::Pump() {
    std::vector<std::pair<Callback, Result>> completions;
    {
        std::lock_guard lock(_mutex);
        for (auto& result : _results) {
            const auto it = _pending.find(result.id);
            if (it == _pending.end()) continue;
            completions.emplace_back(std::move(it->second.callback), std::move(result));
            _pending.erase(it);
        }
        _results.clear();
        const auto now = std::chrono::steady_clock::now();
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (it->second.deadline && now >= *it->second.deadline) {
                completions.emplace_back(std::move(it->second.callback), Result{it->first, false, {}});
                it = _pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: a callback may start another request.
    for (auto& [callback, result] : completions) {
        if (!callback) continue;
        try {
            callback(result.ok, std::move(result.text));
        } catch (const std::exception& e) {
            EngineLog::Error("StreamingAssets", std::string("completion callback threw: ") + e.what());
        }
    }
}

size_t StreamingAssetQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

void StreamingAssetQueue::SetReader(Reader reader) {
    std::lock_guard lock(_mutex);
    _reader = reader ? std::move(reader) : Reader(ReadFromDisk);
}

void StreamingAssetQueue::DropAll() {
    std::lock_guard lock(_mutex);
    _pending.clear();
    _jobs.clear();
    _results.clear();
}

} // namespace engine
