#pragma once

#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

// Plays nothing but keeps every voice's state, so tests can read what would
// be heard. A one-shot ends when Update has run past its clip's length played at
// the voice's pitch (length / pitch); a clip of unknown length (0) plays until stopped.
class SilentAudioBackend final : public AudioBackend {
public:
    std::shared_ptr<AudioClip> LoadClip(const std::string& filePath) override;
    std::unique_ptr<AudioVoice> CreateVoice(VoiceKind kind) override;
    void Update(float deltaSeconds) override;
    const char* Name() const override { return "silent"; }

    // A clip that needs no file.
    static std::shared_ptr<AudioClip> MakeClip(const std::string& name, float lengthSeconds = 0.0f);
    int VoicesCreated() const { return _voicesCreated; }

private:
    class Voice;
    // Shared with the voices so a voice may outlive the backend.
    std::shared_ptr<std::vector<Voice*>> _voices = std::make_shared<std::vector<Voice*>>();
    int _voicesCreated = 0;
};

} // namespace engine
