#pragma once

#include <memory>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

// A voice attached to a scene object. Sound is non-positional; it never
// starts by itself. The voice stops when the component is disabled or destroyed, and
// moves to a new backend when the program installs one (the sound device arriving).
class AudioSource : public Component {
public:
    explicit AudioSource(VoiceKind kind = VoiceKind::Effect);
    ~AudioSource() override;

    VoiceKind Kind() const { return _kind; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _voice->SetClip(std::move(clip)); }
    const std::shared_ptr<AudioClip>& Clip() const { return _voice->Clip(); }
    void SetLoop(bool loop) { _voice->SetLoop(loop); }
    bool Loop() const { return _voice->Loop(); }
    void SetVolume(float volume) { _voice->SetVolume(volume); }
    float Volume() const { return _voice->Volume(); }
    void SetPitch(float pitch) { _voice->SetPitch(pitch); }
    float Pitch() const { return _voice->Pitch(); }

    void Play() { _voice->Play(); }
    void Pause() { _voice->Pause(); }
    void Resume() { _voice->Resume(); }
    void Stop() { _voice->Stop(); }
    bool IsPlaying() const { return _voice->IsPlaying(); }

    void OnDisable() override { _voice->Stop(); }

private:
    friend class Audio;
    // Onto a voice of a new backend, with this source's settings and the clip as loaded there.
    // A looping sound goes on playing; a one-shot under way is not started again late.
    void MoveToVoice(std::unique_ptr<AudioVoice> voice, std::shared_ptr<AudioClip> clip);

    VoiceKind _kind;
    std::unique_ptr<AudioVoice> _voice;
};

} // namespace engine
