#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioSource;

// The process-wide audio backend and its clip cache. Silent until the
// program opens a device, so headless runs and tests need no sound card.
class Audio {
public:
    static AudioBackend& Backend();
    // Takes ownership; null restores the silent backend. Drops cached clips. Every live
    // AudioSource moves to the new backend with its settings and its clip loaded again from
    // the same file; a looping sound that was playing goes on playing there.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Tries the SDL2_mixer device and keeps the silent backend when it fails.
    static bool OpenDevice();
    // The same in two halves, so the device (slow to probe on a machine without a sound
    // card, and its library slow to load) opens on a worker while the game goes on: Begin
    // starts the probe; the device is installed when it answers, by the first Update after
    // that (InstallDeviceIfReady), or by Finish, which waits up to the time-out.
    static void BeginOpenDevice();
    static bool InstallDeviceIfReady();
    static bool FinishOpenDevice(std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));

    // Cached by path; null (silent) when the file is missing or unreadable.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& filePath);
    static std::unique_ptr<AudioVoice> CreateVoice(VoiceKind kind) { return Backend().CreateVoice(kind); }
    // Once a frame: installs a device that has answered, then advances the backend.
    static void Update(float deltaSeconds);

    // For the end of the program: silences everything and frees the clips, but leaves the
    // device open for the process exit to take down. Closing it joins the device's mixing
    // thread, which first sleeps out its current buffer (tens of milliseconds on a quit).
    static void KeepDeviceOpenAtExit();

    static void ResetForTests() { SetBackend(nullptr); }

private:
    friend class AudioSource;
    // The live sources, which a new backend takes over; main thread only.
    static std::vector<AudioSource*>& Sources();
    static std::unique_ptr<AudioBackend>& Slot();
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache();
};

} // namespace engine
