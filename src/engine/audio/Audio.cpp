#include "engine/audio/Audio.h"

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

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Cache().clear();
    Slot() = std::move(backend);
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
