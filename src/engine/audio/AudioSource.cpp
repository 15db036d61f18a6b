#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

AudioSource::AudioSource(VoiceKind kind) : _kind(kind), _voice(Audio::CreateVoice(kind)) {}

AudioSource::~AudioSource() {
    if (_voice) _voice->Stop();
}

} // namespace engine
