#pragma once
// The game's sound: a looping music voice, a pool of one-shot voices and one
// voice per named effect loop, fed from the audio catalog.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/IAudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"

namespace gv {

class AudioCatalogSO;
class ISaveService;

class AudioManager final : public engine::Component, public IAudioService {
public:
    static constexpr int OneShotPoolSize = 12;
    static constexpr const char* VibrationPrefKey = "Glintvane_Vibration";
    static constexpr const char* ScreenShakePrefKey = "Glintvane_ScreenShake";

    float bgmMixScale = 0.55f;
    // Turns a catalog asset path into a playable clip; null stays silent. By
    // default the file is read from the game's resources.
    std::function<std::shared_ptr<engine::AudioClip>(const std::string& assetPath)> clipLoader;

    // Keeps a non-null catalog (null leaves the previous one), takes the
    // switches and volumes from the runtime settings and applies them.
    void Initialize(AudioCatalogSO* catalog, ISaveService* saveService);

    bool IsMusicEnabled() const override { return _musicEnabled; }
    bool IsSfxEnabled() const override { return _sfxEnabled; }
    float BgmVolume() const override { return _bgmVolume; }
    float SfxVolume() const override { return _sfxVolume; }
    void PlayBgm(const std::string& clipId) override;
    void StopBgm() override;
    void PauseBgm() override;
    void ResumeBgm() override;
    void PlaySfx(const std::string& clipId, float volumeMultiplier = 1.0f) override;
    void StartLoop(const std::string& clipId, float volumeMultiplier = 1.0f) override;
    void StopLoop(const std::string& clipId) override;
    void StopAllLoops() override;
    void SetMusicEnabled(bool enabled) override;
    void SetSfxEnabled(bool enabled) override;
    void SetVolumes(float bgmVolume, float sfxVolume) override;
    void SetBgmVolume(float bgmVolume);
    void SetSfxVolume(float sfxVolume);

    // Device preferences that live on the same options page.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
    static bool ScreenShakeEnabled();
    static void SetScreenShakeEnabled(bool enabled);
    // Where the screen-shake switch goes when a battle is running.
    static inline std::function<void(bool)> ScreenShakeSink;

    // Read access for the options page and for tests.
    engine::AudioSource* BgmSource() const { return _bgmSource.Get(); }
    engine::AudioSource* SfxPoolVoice(int index) const;
    engine::AudioSource* LoopSource(const std::string& clipId) const;
    const std::string& CurrentBgmId() const { return _currentBgmId; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void EnsureSources();
    engine::AudioSource* FindOrCreateVoice(const std::string& name, engine::VoiceKind kind, bool loop);
    engine::AudioSource* NextFreeSfxVoice();
    void ApplyVolumes();
    void PersistAndAnnounce();
    void SyncMusic();
    std::shared_ptr<engine::AudioClip> ClipFor(const std::string& clipId) const;
    static std::shared_ptr<engine::AudioClip> LoadResourceClip(const std::string& assetPath);
    float DefaultVolumeOf(const std::string& clipId, float whenMissing) const;
    static float PitchFor(const std::string& clipId);

    AudioCatalogSO* _audioCatalog = nullptr;
    ISaveService* _saveService = nullptr;
    engine::Ref<engine::AudioSource> _bgmSource;
    std::array<engine::Ref<engine::AudioSource>, OneShotPoolSize> _sfxPool{};
    bool _sfxPoolBuilt = false;
    int _sfxPoolCursor = 0;
    std::unordered_map<std::string, engine::Ref<engine::AudioSource>> _loopSources{4};
    std::string _currentBgmId;
    bool _initialized = false;
    bool _musicEnabled = true;
    bool _sfxEnabled = true;
    float _bgmVolume = 1.0f;
    float _sfxVolume = 1.0f;
    engine::SubscriptionToken _sceneToken = 0;
    bool _listeningToScenes = false;
};

}  // namespace gv
