#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

AudioSource::AudioSource(VoiceKind kind) : _kind(kind), _voice(Audio::CreateVoice(kind)) {
    Audio::Sources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Audio::Sources(), this);
    if (_voice) _voice->Stop();
}

void AudioSource::MoveToVoice(std::unique_ptr<AudioVoice> voice, std::shared_ptr<AudioClip> clip) {
    const bool keepPlaying = _voice->IsPlaying() && _voice->Loop();
    voice->SetClip(std::move(clip));
    voice->SetLoop(_voice->Loop());
    voice->SetVolume(_voice->Volume());
    voice->SetPitch(_voice->Pitch());
    _voice->Stop();
    _voice = std::move(voice);
    if (keepPlaying) _voice->Play();
}

} // namespace engine
