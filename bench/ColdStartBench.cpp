// Cold start of the game program: from starting the process to its first frame drawn, offscreen,
// on the machine's own audio (on a machine without a sound card the audio probe fails and the
// game goes silent). The first frame is taken as written when its screenshot file appears; the
// process is then killed, so its exit is not counted. Every run starts from an empty data folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void RemoveData(const fs::path& data) {
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::remove_all(data.string() + ".velsdk_server", ec);  // the platform stand-in's server files
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("glv_cold_start_" + std::to_string(getpid()));
    const fs::path data = folder / "data";
    const fs::path shot = folder / "first_frame.png";
    for (auto _ : state) {
        state.PauseTiming();
        RemoveData(data);
        fs::create_directories(folder);
        std::error_code ec;
        fs::remove(shot, ec);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            unsetenv("SDL_AUDIODRIVER");
            execl(GLV_GAME_BINARY, GLV_GAME_BINARY, "--offscreen", "--frames", "1", "--screenshot", shot.c_str(),
                  "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        bool drawn = false;
        int status = 0;
        while (!drawn) {
            if (fs::exists(shot, ec)) {
                drawn = true;
                break;
            }
            if (waitpid(child, &status, WNOHANG) == child) break;  // ended without drawing
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (drawn) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        } else {
            state.SkipWithError("the game ended without drawing a frame");
            break;
        }
    }
    RemoveData(data);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
