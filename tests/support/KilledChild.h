#pragma once
// Crash-safety scaffolding: a forked child repeats some file write forever, announcing
// the number of each write on a pipe before it starts it; the parent lets it get going,
// kills it at a random moment and learns the last number announced, so it knows which
// writes may have landed.
#include <csignal>
#include <functional>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace gv::test {

// When the blow falls: after the child announced between `minAnnounced` and
// `maxAnnounced` writes, within the next `maxDelayMicros`.
struct KillTiming {
    int minAnnounced = 1;
    int maxAnnounced = 6;
    int maxDelayMicros = 3000;
};

class KilledChild {
public:
    // The child's work: announce k (Announce) before write k, for k = 1, 2, ...; never returns.
    using Work = std::function<void(int announceFd)>;

    explicit KilledChild(unsigned seed, KillTiming timing = {}) : _random(seed), _timing(timing) {}

    // Child side: tells the parent that write k starts now (the child ends if the parent is gone).
    static void Announce(int fd, int k) {
        if (::write(fd, &k, sizeof k) != sizeof k) ::_exit(2);
    }

    // Forks a child running `work`, waits until it announced its writes (by default 1 to 6),
    // kills it within the next moments (by default 3 ms) and returns the last number it
    // announced. Empty, with `error` set, when the fork fails, the child stalls or it ends
    // by itself.
    std::optional<int> Strike(const Work& work, std::string& error) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = "no pipe";
            return std::nullopt;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            error = "no fork";
            return std::nullopt;
        }
        if (child == 0) {
            ::close(fds[0]);
            work(fds[1]);
            ::_exit(4);  // the work must not return
        }
        ::close(fds[1]);
        // Wait until the child is inside its loop (however busy the machine is), then strike.
        int last = 0;
        int k = 0;
        const int waitFor = std::uniform_int_distribution<int>(_timing.minAnnounced, _timing.maxAnnounced)(_random);
        while (last < waitFor && ReadNumber(fds[0], k)) last = k;
        if (last < waitFor) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(fds[0]);
            error = "child made no progress";
            return std::nullopt;
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, _timing.maxDelayMicros)(_random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &k, sizeof k) == sizeof k) last = k;
        ::close(fds[0]);
        if (!WIFSIGNALED(status)) {
            error = "child ended on its own";
            return std::nullopt;
        }
        return last;
    }

private:
    // One number; false when none arrives within five seconds (a stuck child).
    static bool ReadNumber(int fd, int& value) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0) return false;
        return ::read(fd, &value, sizeof value) == sizeof value;
    }

    std::mt19937 _random;
    KillTiming _timing;
};

}  // namespace gv::test
