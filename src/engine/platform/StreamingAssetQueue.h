#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Local file reads done on a worker thread and completed on the main thread: a
// request's callback runs exactly once, from Pump(), with the text or with false
// when the read failed or its time-out passed first.
class StreamingAssetQueue {
public:
    using Callback = std::function<void(bool ok, std::string text)>;
    using Reader = std::function<bool(const std::string& file, std::string& out)>;

    StreamingAssetQueue();
    ~StreamingAssetQueue();
    StreamingAssetQueue(const StreamingAssetQueue&) = delete;
    StreamingAssetQueue& operator=(const StreamingAssetQueue&) = delete;

    // timeoutSeconds <= 0 waits as long as the read takes.
    void Request(std::string file, double timeoutSeconds, Callback callback);
    // A request refused up front; it still completes (with false) from Pump().
    void RequestFailed(Callback callback);
    // Main thread: runs the callbacks of finished and timed-out requests.
    void Pump();
    size_t PendingCount() const;

    // Tests replace the file read (null restores it) and drop requests in flight
    // without calling them back.
    void SetReader(Reader reader);
    void DropAll();

private:
    struct Pending {
        std::optional<std::chrono::steady_clock::time_point> deadline;
        Callback callback;
    };
    struct Job {
        uint64_t id;
        std::string file;
    };
    struct Result {
        uint64_t id;
        bool ok;
        std::string text;
    };

    void WorkerLoop();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::map<uint64_t, Pending> _pending;
    std::vector<Result> _results;
    Reader _reader;
    uint64_t _nextId = 1;
    bool _stop = false;
    std::thread _worker;
};

} // namespace engine
