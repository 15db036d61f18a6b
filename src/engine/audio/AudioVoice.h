#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing sound at a time: a clip with loop, volume and pitch settings.
// A voice without a clip plays nothing. IsPlaying is false while paused.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }
    // Volume is clamped to [0, 1] and applies to the running sound at once.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // Playback rate and pitch together (2 plays an octave higher in half the time); applied
    // at the next Play.
    void SetPitch(float pitch) { _pitch = pitch; }
    float Pitch() const { return _pitch; }

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

protected:
    virtual void ApplyVolume() = 0;

private:
    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1.0f;
    float _pitch = 1.0f;
};

enum class VoiceKind {
    Effect, // a mixer channel: short sounds and loops
    Music,  // the streamed music voice (a backend may have only one)
};

// Loads clips and makes voices. A clip that cannot be loaded is null, and a
// voice given a null clip stays silent, so a missing sound is never an error.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& filePath) = 0;
    virtual std::unique_ptr<AudioVoice> CreateVoice(VoiceKind kind) = 0;
    // Advances backends that keep time themselves (the silent one); no-op otherwise.
    virtual void Update(float /*deltaSeconds*/) {}
    // Silences every voice and the music (the device, if any, stays open).
    virtual void StopAll() {}
    virtual const char* Name() const = 0;
};

} // namespace engine
