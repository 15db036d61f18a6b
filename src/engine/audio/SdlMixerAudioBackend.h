#pragma once

#include "engine/audio/AudioVoice.h"

namespace engine {

// Sound through SDL2_mixer: every effect voice owns one mixer channel, the
// music voice streams through the mixer's single music stream. An effect voice at a
// pitch other than 1 plays a resampled copy of its clip (the mixer has no rate per
// channel); the music voice plays at pitch 1.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    // Opens the audio device; null when there is none (callers fall back to
    // the silent backend).
    static std::unique_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;

    std::shared_ptr<AudioClip> LoadClip(const std::string& filePath) override;
    std::unique_ptr<AudioVoice> CreateVoice(VoiceKind kind) override;
    void StopAll() override;
    const char* Name() const override { return "sdl2_mixer"; }

private:
    SdlMixerAudioBackend() = default;
    int _channelsAllocated = 0;
};

} // namespace engine
