#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioVoice.h"

namespace engine {

// The process-wide audio backend and its clip cache. Silent until the
// program opens a device, so headless runs and tests need no sound card.
class Audio {
public:
    static AudioBackend& Backend();
    // Takes ownership; null restores the silent backend. Drops cached clips.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Tries the SDL2_mixer device and keeps the silent backend when it fails.
    static bool OpenDevice();
    // The same in two halves, so the device (slow to probe on a machine without a sound
    // card) opens on a worker while the window and GL start: Begin starts the probe,
    // Finish installs the device when it answered within the time-out, else stays silent.
    static void BeginOpenDevice();
    // Starts loading the sound library on a worker, before the window opens: the device's
    // probe then finds it loaded instead of loading it while the graphics driver starts.
    static void BeginLoadLibrary();
    static bool FinishOpenDevice(std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));

    // Cached by path; null (silent) when the file is missing or unreadable.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& filePath);
    static std::unique_ptr<AudioVoice> CreateVoice(VoiceKind kind) { return Backend().CreateVoice(kind); }
    static void Update(float deltaSeconds) { Backend().Update(deltaSeconds); }

    // For the end of the program: silences everything and frees the clips, but leaves the
    // device open for the process exit to take down. Closing it joins the device's mixing
    // thread, which first sleeps out its current buffer (tens of milliseconds on a quit).
    static void KeepDeviceOpenAtExit();

    static void ResetForTests() { SetBackend(nullptr); }

private:
    static std::unique_ptr<AudioBackend>& Slot();
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache();
};

} // namespace engine
