#include "engine/audio/SilentAudioBackend.h"

#include <filesystem>
#include <system_error>

#include "engine/audio/PitchResample.h"

namespace engine {

class SilentAudioBackend::Voice final : public AudioVoice {
public:
    explicit Voice(std::shared_ptr<std::vector<Voice*>> registry) : _registry(std::move(registry)) {
        _registry->push_back(this);
    }
    ~Voice() override { std::erase(*_registry, this); }

    void Play() override {
        _elapsed = 0.0f;
        _rate = PitchResample::PitchOfStep(PitchResample::StepOf(Pitch()));
        _paused = false;
        _playing = Clip() != nullptr;
    }
    void Pause() override {
        if (_playing) _paused = true;
    }
    void Resume() override { _paused = false; }
    void Stop() override {
        _playing = false;
        _paused = false;
        _elapsed = 0.0f;
    }
    bool IsPlaying() const override { return _playing && !_paused; }

    void Advance(float dt) {
        if (!IsPlaying() || Loop() || !Clip() || Clip()->LengthSeconds() <= 0.0f) return;
        _elapsed += dt * _rate;
        if (_elapsed >= Clip()->LengthSeconds()) Stop();
    }

protected:
    void ApplyVolume() override {}

private:
    std::shared_ptr<std::vector<Voice*>> _registry;
    bool _playing = false;
    bool _paused = false;
    float _elapsed = 0.0f;  // of the clip's own time
    float _rate = 1.0f;     // the pitch it was started at
};

std::shared_ptr<AudioClip> SilentAudioBackend::LoadClip(const std::string& filePath) {
    std::error_code ec;
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return nullptr;
    return MakeClip(std::filesystem::path(filePath).stem().string());
}

std::shared_ptr<AudioClip> SilentAudioBackend::MakeClip(const std::string& name, float lengthSeconds) {
    return std::make_shared<AudioClip>(name, lengthSeconds);
}

std::unique_ptr<AudioVoice> SilentAudioBackend::CreateVoice(VoiceKind /*kind*/) {
    ++_voicesCreated;
    return std::make_unique<Voice>(_voices);
}

void SilentAudioBackend::Update(float deltaSeconds) {
    // Advancing only stops voices; none is made or destroyed here, so the list stays put.
    for (Voice* v : *_voices) v->Advance(deltaSeconds);
}

} // namespace engine
