#pragma once
// Runs code that must not block on a named pipe. Should it block anyway (the open
// of a pipe waits for a writer), the test fails after a few seconds instead of
// hanging the run: the pipes are then opened for writing and closed, which lets a
// blocked reader see the end of its input, so the code returns and the worker joins.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gv::test {

// Makes a named pipe at path (replacing whatever is there); false when it cannot.
inline bool MakeFifo(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::filesystem::remove(path, ignored);
    return ::mkfifo(path.c_str(), 0600) == 0;
}

class FifoWatchdog {
public:
    explicit FifoWatchdog(std::vector<std::filesystem::path> fifos,
                          std::chrono::milliseconds limit = std::chrono::seconds(4))
        : _fifos(std::move(fifos)), _limit(limit) {}

    // True when body finished within the limit; otherwise the test has failed.
    bool Run(const std::function<void()>& body) {
        std::packaged_task<void()> task(body);
        std::future<void> done = task.get_future();
        std::thread worker(std::move(task));
        bool inTime = done.wait_for(_limit) == std::future_status::ready;
        if (!inTime) {
            ADD_FAILURE() << "blocked on a named pipe for over " << _limit.count() << " ms";
            while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) ReleaseReaders();
        }
        worker.join();
        done.get();  // passes on what body threw
        return inTime;
    }

private:
    void ReleaseReaders() const {
        for (const auto& fifo : _fifos) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }

    std::vector<std::filesystem::path> _fifos;
    std::chrono::milliseconds _limit;
};

}  // namespace gv::test
