/*
 * Declares playback control for two kinds of sound: music, stopped, paused and resumed without
 * naming a clip, and effect loops, which are addressed by clip id or stopped together.
 */
#pragma once
// Music, one-shot effects and effect loops, with the player's sound settings.
#include <string>

namespace gv {

class IAudioService {
public:
    virtual ~IAudioService() = default;

    virtual bool IsMusicEnabled() const = 0;
    virtual bool IsSfxEnabled() const = 0;
    virtual float BgmVolume() const = 0;
    virtual float SfxVolume() const = 0;
    virtual void PlayBgm(const std::string& clipId) = 0;
    virtual void StopBgm() = 0;
    virtual void PauseBgm() = 0;
    virtual void ResumeBgm() = 0;
    // A default argument comes from the type used at the call, so an override must not declare a
    // different one.
    virtual void PlaySfx(const std::string& clipId, float volumeMultiplier = 1.0f) = 0;
    virtual void StartLoop(const std::string& clipId, float volumeMultiplier = 1.0f) = 0;
    virtual void StopLoop(const std::string& clipId) = 0;
    virtual void StopAllLoops() = 0;
    virtual void SetMusicEnabled(bool enabled) = 0;
    virtual void SetSfxEnabled(bool enabled) = 0;
    virtual void SetVolumes(float bgmVolume, float sfxVolume) = 0;
};

}  // namespace gv
