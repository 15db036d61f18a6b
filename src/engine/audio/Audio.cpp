#include "engine/audio/Audio.h"

#include <future>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend>& Audio::Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Audio::Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

AudioBackend& Audio::Backend() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<SilentAudioBackend>();
    return *slot;
}

std::vector<AudioSource*>& Audio::Sources() {
    // Never destroyed: a source still in a scene when the program's statics are destroyed
    // (the scenes' own state outlives this list) takes itself off it then.
    static auto* const sources = new std::vector<AudioSource*>();
    return *sources;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // A clip belongs to the backend that loaded it: the files the sources' clips came from
    // are loaded again on the new one.
    std::unordered_map<const AudioClip*, std::string> files;
    for (const auto& [path, clip] : Cache())
        if (clip) files.emplace(clip.get(), path);
    Cache().clear();
    // The old backend goes after its voices.
    const std::unique_ptr<AudioBackend> previous = std::move(Slot());
    Slot() = std::move(backend);
    for (AudioSource* source : Sources()) {
        std::shared_ptr<AudioClip> clip = source->Clip();
        if (clip)
            if (const auto it = files.find(clip.get()); it != files.end()) clip = LoadClip(it->second);
        source->MoveToVoice(CreateVoice(source->Kind()), std::move(clip));
    }
}

void Audio::Update(float deltaSeconds) {
    InstallDeviceIfReady();
    Backend().Update(deltaSeconds);
}

namespace {
std::future<std::unique_ptr<SdlMixerAudioBackend>>& PendingDevice() {
    static std::future<std::unique_ptr<SdlMixerAudioBackend>> pending;
    return pending;
}
}  // namespace

void Audio::BeginOpenDevice() {
    auto promise = std::make_shared<std::promise<std::unique_ptr<SdlMixerAudioBackend>>>();
    PendingDevice() = promise->get_future();
    // Detached: a probe that never answers must not hold up the game or its exit.
    std::thread([promise] { promise->set_value(SdlMixerAudioBackend::Open()); }).detach();
}

bool Audio::InstallDeviceIfReady() {
    auto& pending = PendingDevice();
    if (!pending.valid() || pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    auto device = pending.get();
    if (!device) return false;
    SetBackend(std::move(device));
    return true;
}

bool Audio::FinishOpenDevice(std::chrono::milliseconds timeout) {
    auto& pending = PendingDevice();
    if (!pending.valid()) return false;
    if (pending.wait_for(timeout) != std::future_status::ready) {
        pending = {};
        return false;
    }
    auto device = pending.get();
    if (!device) return false;
    SetBackend(std::move(device));
    return true;
}

void Audio::KeepDeviceOpenAtExit() {
    auto& slot = Slot();
    if (!slot) return;
    slot->StopAll();
    Cache().clear();
    // Deliberately never destroyed: the process exit ends the device and its thread.
    static_cast<void>(slot.release());
}

bool Audio::OpenDevice() {
    auto device = SdlMixerAudioBackend::Open();
    if (!device) return false;
    SetBackend(std::move(device));
    return true;
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& filePath) {
    auto& cache = Cache();
    if (auto it = cache.find(filePath); it != cache.end()) return it->second;
    auto clip = Backend().LoadClip(filePath);
    // A miss is cached too, so a missing file is probed once.
    cache.emplace(filePath, clip);
    return clip;
}

} // namespace engine
