/*
 * Plays music, one-shot effects and named effect loops through audio sources held on child objects
 * of the component's own object. A play request looks its clip id up in the catalog, loads the
 * clip, works out a volume and starts a voice. Voices are built on demand by Awake, Initialize or
 * the first play call, but no clip is found until Initialize has supplied a catalog. A settings
 * change updates the fields here, mirrors them to GameConfig, adjusts what is sounding, and last
 * saves and publishes the result.
 */
#include "services/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ISaveService.h"
#include "data/AudioCatalogSO.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PathRules.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "services/SaveService.h"

namespace gv {
namespace {

// A volume at or below this counts as off, so 0.001 itself is already silent.
constexpr float Silence = 0.001f;
// Given to a group that is switched on while its volume is silent; without it the switch would
// read on with nothing to hear.
constexpr float RaisedVolume = 0.75f;
constexpr const char* DefaultBgm = "slayer";
// EnsureSources makes the voices of these loops up front, without loading their clips. StartLoop
// makes the voice of any other id on first use.
constexpr const char* PreloadedLoops[] = {"fireloop", "frost_2", "lich_power"};
constexpr const char* JitteredClips[] = {"fireball_launch", "fireball_hit",     "fire_meteor", "fire_burn",
                                         "fire_ult_expl",   "frost_launch",     "frost_hit",   "death_launch",
                                         "death_hit_lich",  "death_hit_no_lich", "die"};

// NaN is caught first because std::clamp would hand it back unchanged. NaN gives 0, -0.2 gives 0
// and 1.3 gives 1.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- voices -------------------------------------------------------------

engine::AudioSource* AudioManager::FindOrCreateVoice(const std::string& name, engine::VoiceKind kind, bool loop) {
    engine::GameObject* owner = GetGameObject();
    // Looking up by name first makes the call repeatable: an existing child and its source are
    // reused instead of gaining a twin. The owner must not be null, which both callers check.
    engine::GameObject* child = owner->FindChild(name);
    if (child == nullptr) child = engine::GameObject::Create(name, owner);
    auto* source = child->GetComponent<engine::AudioSource>();
    // The kind reaches only a source added here; a reused one is given just the loop flag.
    if (source == nullptr) source = child->AddComponent<engine::AudioSource>(kind);
    source->SetLoop(loop);
    return source;
}

// Fills in whatever voices are missing, so repeated calls are fine. Without a game object it
// returns before _initialized is set, and the next play call tries again.
void AudioManager::EnsureSources() {
    if (GetGameObject() == nullptr) return;
    if (!_bgmSource) _bgmSource = FindOrCreateVoice("BGM_Source", engine::VoiceKind::Music, true);
    bool poolComplete = _sfxPoolBuilt;
    // One empty slot is enough to walk the whole pool again; FindOrCreateVoice then reuses the
    // children that still exist.
    for (const auto& voice : _sfxPool) poolComplete = poolComplete && voice;
    if (!poolComplete) {
        char name[32];
        for (int i = 0; i < OneShotPoolSize; ++i) {
            // The name is the key for finding the voice again, so it must stay stable: index 3
            // gives "SFX_Pool_03".
            std::snprintf(name, sizeof(name), "SFX_Pool_%02d", i);
            _sfxPool[static_cast<size_t>(i)] = FindOrCreateVoice(name, engine::VoiceKind::Effect, false);
        }
        _sfxPoolBuilt = true;
    }
    for (const char* id : PreloadedLoops) {
        auto it = _loopSources.find(id);
        // The "Loop_" prefix must match the one in StartLoop, or the two would create separate
        // children for one id.
        if (it == _loopSources.end() || !it->second)
            _loopSources[id] = FindOrCreateVoice(std::string("Loop_") + id, engine::VoiceKind::Effect, true);
    }
    _initialized = true;
}

engine::AudioSource* AudioManager::SfxPoolVoice(int index) const {
    if (index < 0 || index >= OneShotPoolSize) return nullptr;
    return _sfxPool[static_cast<size_t>(index)].Get();
}

// Uses find rather than the index operator, so asking about an unknown id does not add an empty
// entry.
engine::AudioSource* AudioManager::LoopSource(const std::string& clipId) const {
    auto it = _loopSources.find(clipId);
    return it == _loopSources.end() ? nullptr : it->second.Get();
}

std::shared_ptr<engine::AudioClip> AudioManager::LoadResourceClip(const std::string& assetPath) {
    if (!engine::IsSafeRelativePath(assetPath)) return nullptr;
    return engine::Audio::LoadClip(engine::Resources::Root() + "/" + assetPath);
}

// Null covers a missing catalog, an empty or unknown id and a loader that gave nothing. Nothing is
// cached here: each call asks the loader again.
std::shared_ptr<engine::AudioClip> AudioManager::ClipFor(const std::string& clipId) const {
    if (_audioCatalog == nullptr || clipId.empty()) return nullptr;
    auto asset = _audioCatalog->GetClip(clipId);
    if (!asset) return nullptr;
    return clipLoader ? clipLoader(asset->assetPath) : LoadResourceClip(asset->assetPath);
}

// whenMissing is also the answer while no catalog is set or the id is empty.
float AudioManager::DefaultVolumeOf(const std::string& clipId, float whenMissing) const {
    if (_audioCatalog == nullptr || clipId.empty()) return whenMissing;
    auto entry = _audioCatalog->Get(clipId);
    return entry ? entry->defaultVolume : whenMissing;
}

// Listed clips get a random pitch from 0.94 to 1.06, so repeats of one sound differ slightly; the
// rest play at 1.
float AudioManager::PitchFor(const std::string& clipId) {
    for (const char* id : JitteredClips)
        if (clipId == id) return engine::Random::Range(0.94f, 1.06f);
    return 1.0f;
}

// ---- lifecycle ----------------------------------------------------------

void AudioManager::Awake() { EnsureSources(); }

void AudioManager::OnEnable() {
    // A second subscription would overwrite the first token, and the first callback could then no
    // longer be removed.
    if (_listeningToScenes) return;
    // A single-scene load replaces the active scene: no loop survives it.
    _sceneToken = engine::SceneManager::SubscribeActiveSceneChanged(
        [this](const engine::Scene&, const engine::Scene&) { StopAllLoops(); });
    _listeningToScenes = true;
}

// Backends that keep their own time (the silent one) advance with the game.
void AudioManager::Update() { engine::Audio::Update(engine::Time::UnscaledDeltaTime()); }

void AudioManager::OnDisable() {
    if (_listeningToScenes) engine::SceneManager::UnsubscribeActiveSceneChanged(_sceneToken);
    _listeningToScenes = false;
    StopAllLoops();
}

// The scene callback captures this object, so it must be gone before the object is. After
// OnDisable the flag is already false and the unsubscribe is skipped.
void AudioManager::OnDestroy() {
    if (_listeningToScenes) engine::SceneManager::UnsubscribeActiveSceneChanged(_sceneToken);
    _listeningToScenes = false;
    StopAllLoops();
}

// Loops stopped by a pause are not restarted on return; only the music comes back, and only when
// it is enabled and audible.
void AudioManager::OnApplicationPause(bool paused) {
    if (paused) {
        StopAllLoops();
        PauseBgm();
    } else if (_musicEnabled && _bgmVolume > Silence) {
        ResumeBgm();
    }
}

// Losing focus silences the loops but leaves the music playing.
void AudioManager::OnApplicationFocus(bool focused) {
    if (!focused) StopAllLoops();
}

// ---- playback -----------------------------------------------------------

void AudioManager::Initialize(AudioCatalogSO* catalog, ISaveService* saveService) {
    if (catalog != nullptr) _audioCatalog = catalog;
    // Unlike the catalog, this is taken as given: a null service means later changes are announced
    // but not saved.
    _saveService = saveService;
    EnsureSources();
    _musicEnabled = GameConfig::MusicEnabled();
    _sfxEnabled = GameConfig::SfxEnabled();
    _bgmVolume = Clamp01(GameConfig::BgmVolume());
    _sfxVolume = Clamp01(GameConfig::SfxVolume());
    // Needs the voices and the four fields above. Nothing is saved or announced, since the values
    // were only read.
    ApplyVolumes();
}

void AudioManager::PlayBgm(const std::string& clipId) {
    if (!_initialized) EnsureSources();
    if (clipId.empty()) return;
    auto clip = ClipFor(clipId);
    if (!clip) {
        DiagLogger::Warn("AUDIO", "BGM clip '" + clipId + "' not found in AudioCatalogSO.");
        return;
    }
    // Recorded even while music is off, so that switching it on can start this track. ApplyVolumes
    // also reads it for the track's default volume. An id without a clip returns earlier and
    // leaves the previous id in place.
    _currentBgmId = clipId;
    engine::AudioSource* bgm = _bgmSource.Get();
    if (bgm == nullptr) return;
    // Asking for the track already playing must not restart it. Clips are compared by pointer, so
    // this relies on the loader returning the same object for the same path.
    if (bgm->Clip() == clip && bgm->IsPlaying()) {
        ApplyVolumes();
        return;
    }
    bgm->SetClip(clip);
    bgm->SetLoop(true);
    ApplyVolumes();
    // With music off the clip stays on the voice, ready for ResumeBgm.
    if (_musicEnabled && _bgmVolume > Silence) bgm->Play();
}

// Keeps the clip and _currentBgmId, so ResumeBgm can still start the track.
void AudioManager::StopBgm() {
    if (auto* bgm = _bgmSource.Get(); bgm && bgm->IsPlaying()) bgm->Stop();
}

void AudioManager::PauseBgm() {
    if (auto* bgm = _bgmSource.Get(); bgm && bgm->IsPlaying()) bgm->Pause();
}

void AudioManager::ResumeBgm() {
    auto* bgm = _bgmSource.Get();
    if (bgm == nullptr || !_musicEnabled || _bgmVolume <= Silence || !bgm->Clip() || bgm->IsPlaying()) return;
    bgm->Resume();
    // Covers a voice that Resume did not get going, such as one whose clip was set while music was
    // off.
    if (!bgm->IsPlaying()) bgm->Play();
}

// Searches for an idle voice from the cursor and wraps round: with the cursor at 10 it tries 10,
// 11, then 0 to 9. The cursor then moves past the chosen voice.
engine::AudioSource* AudioManager::NextFreeSfxVoice() {
    for (int step = 0; step < OneShotPoolSize; ++step) {
        const int index = (_sfxPoolCursor + step) % OneShotPoolSize;
        engine::AudioSource* voice = _sfxPool[static_cast<size_t>(index)].Get();
        if (voice != nullptr && !voice->IsPlaying()) {
            _sfxPoolCursor = (index + 1) % OneShotPoolSize;
            return voice;
        }
    }
    // All voices are busy, so the one under the cursor is given up and its sound is replaced.
    // Moving the cursor on makes the next such call take a different voice.
    engine::AudioSource* voice = _sfxPool[static_cast<size_t>(_sfxPoolCursor)].Get();
    _sfxPoolCursor = (_sfxPoolCursor + 1) % OneShotPoolSize;
    return voice;
}

void AudioManager::PlaySfx(const std::string& clipId, float volumeMultiplier) {
    if (!_sfxEnabled || _sfxVolume <= Silence || clipId.empty()) return;
    if (!_initialized) EnsureSources();
    auto clip = ClipFor(clipId);
    if (!clip) return;
    // A default of 0.8, a multiplier of 0.5 and a setting of 0.5 give 0.2.
    float volume = DefaultVolumeOf(clipId, 1.0f) * volumeMultiplier * _sfxVolume;
    // NaN needs its own test because NaN <= Silence is false. Leaving before a voice is chosen
    // keeps an inaudible sound from displacing an audible one.
    if (std::isnan(volume) || volume <= Silence) return;
    volume = std::min(volume, 1.0f);
    engine::AudioSource* voice = NextFreeSfxVoice();
    if (voice == nullptr) return;
    voice->SetClip(clip);
    voice->SetLoop(false);
    voice->SetVolume(volume);
    // Pool voices are shared between clips, so the pitch is set on each play; otherwise the last
    // clip's pitch would remain.
    voice->SetPitch(PitchFor(clipId));
    voice->Play();
}

void AudioManager::StartLoop(const std::string& clipId, float volumeMultiplier) {
    if (!_sfxEnabled || _sfxVolume <= Silence || clipId.empty()) return;
    if (!_initialized) EnsureSources();
    auto clip = ClipFor(clipId);
    // Must come before the map access below, which inserts an entry for a new id, and before
    // FindOrCreateVoice, which needs the object.
    if (!clip || GetGameObject() == nullptr) return;
    auto& slot = _loopSources[clipId];
    if (!slot) slot = FindOrCreateVoice("Loop_" + clipId, engine::VoiceKind::Effect, true);
    engine::AudioSource* voice = slot.Get();
    voice->SetClip(clip);
    voice->SetLoop(true);
    voice->SetVolume(Clamp01(DefaultVolumeOf(clipId, 1.0f) * volumeMultiplier * _sfxVolume));
    // Starting a loop that already plays only refreshes its clip and volume.
    if (!voice->IsPlaying()) voice->Play();
}

void AudioManager::StopLoop(const std::string& clipId) {
    if (clipId.empty()) return;
    if (auto* voice = LoopSource(clipId); voice && voice->IsPlaying()) voice->Stop();
}

void AudioManager::StopAllLoops() {
    for (auto& [id, ref] : _loopSources)
        if (auto* voice = ref.Get(); voice && voice->IsPlaying()) voice->Stop();
}

// Reaches the music and the running loops only; a one-shot keeps the volume it started with.
void AudioManager::ApplyVolumes() {
    if (auto* bgm = _bgmSource.Get()) {
        // A default of 1, a music volume of 0.8 and the mix scale of 0.55 give 0.44.
        bgm->SetVolume(_musicEnabled ? Clamp01(DefaultVolumeOf(_currentBgmId, 1.0f) * _bgmVolume * bgmMixScale) : 0.0f);
    }
    for (auto& [id, ref] : _loopSources) {
        auto* voice = ref.Get();
        // An idle loop can be skipped because StartLoop sets the volume before it plays.
        if (voice == nullptr || !voice->IsPlaying()) continue;
        voice->SetVolume(_sfxEnabled ? Clamp01(DefaultVolumeOf(id, 0.7f) * _sfxVolume) : 0.0f);
    }
}

// ---- settings -----------------------------------------------------------

void AudioManager::SyncMusic() {
    // Brings the voice in line with _musicEnabled after a volume change. Unlike SetMusicEnabled,
    // it starts no default track when none was chosen.
    auto* bgm = _bgmSource.Get();
    if (!_musicEnabled) {
        PauseBgm();
        return;
    }
    if (bgm != nullptr && bgm->Clip()) {
        if (!bgm->IsPlaying()) ResumeBgm();
    } else if (!_currentBgmId.empty()) {
        PlayBgm(_currentBgmId);
    }
}

void AudioManager::PersistAndAnnounce() {
    if (_saveService != nullptr) {
        auto& settings = _saveService->GlobalSettings();
        settings.musicEnabled = _musicEnabled;
        settings.sfxEnabled = _sfxEnabled;
        settings.bgmVolume = _bgmVolume;
        settings.sfxVolume = _sfxVolume;
        // SaveDeviceLocalSettings is called on the concrete class, hence the cast; other
        // implementations save through the interface.
        if (auto* concrete = dynamic_cast<SaveService*>(_saveService))
            concrete->SaveDeviceLocalSettings();
        else
            _saveService->SaveGlobalSettings();
    }
    // Published last, after the save, and also when there is no save service.
    GameEventBus::Publish(AudioSettingsChangedEvent{_musicEnabled, _sfxEnabled, _bgmVolume, _sfxVolume});
}

void AudioManager::SetMusicEnabled(bool enabled) {
    _musicEnabled = enabled;
    GameConfig::SetMusicEnabled(enabled);
    if (enabled) {
        // Must happen before the music is started, because ResumeBgm and PlayBgm do not start a
        // track at a silent volume.
        if (_bgmVolume <= Silence) {
            _bgmVolume = RaisedVolume;
            GameConfig::SetBgmVolume(_bgmVolume);
        }
        ApplyVolumes();
        auto* bgm = _bgmSource.Get();
        if (bgm != nullptr && bgm->Clip())
            ResumeBgm();
        else
            PlayBgm(_currentBgmId.empty() ? DefaultBgm : _currentBgmId);
    } else {
        PauseBgm();
    }
    ApplyVolumes();
    PersistAndAnnounce();
}

void AudioManager::SetSfxEnabled(bool enabled) {
    _sfxEnabled = enabled;
    GameConfig::SetSfxEnabled(enabled);
    if (!enabled) {
        // Loops stopped here stay stopped when effects are switched on again, until StartLoop is
        // called.
        StopAllLoops();
    } else if (_sfxVolume <= Silence) {
        _sfxVolume = RaisedVolume;
        GameConfig::SetSfxVolume(_sfxVolume);
    }
    ApplyVolumes();
    PersistAndAnnounce();
}

void AudioManager::SetBgmVolume(float bgmVolume) {
    _bgmVolume = Clamp01(bgmVolume);
    // The volume decides the switch: 0 turns music off, and 0.5 turns it on even if it was off
    // before.
    _musicEnabled = _bgmVolume > Silence;
    GameConfig::SetBgmVolume(_bgmVolume);
    GameConfig::SetMusicEnabled(_musicEnabled);
    SyncMusic();
    ApplyVolumes();
    PersistAndAnnounce();
}

void AudioManager::SetSfxVolume(float sfxVolume) {
    _sfxVolume = Clamp01(sfxVolume);
    _sfxEnabled = _sfxVolume > Silence;
    GameConfig::SetSfxVolume(_sfxVolume);
    GameConfig::SetSfxEnabled(_sfxEnabled);
    if (!_sfxEnabled) StopAllLoops();
    ApplyVolumes();
    PersistAndAnnounce();
}

void AudioManager::SetVolumes(float bgmVolume, float sfxVolume) {
    const float bgm = Clamp01(bgmVolume);
    const float sfx = Clamp01(sfxVolume);
    // The switch follows the volume only if that is silent or has moved. With music off and 0.5
    // stored, passing 0.5 keeps it off, 0.6 turns it on. The old values are needed here, so the
    // fields are assigned afterwards.
    if (bgm <= Silence || std::fabs(bgm - _bgmVolume) > 0.0005f) _musicEnabled = bgm > Silence;
    if (sfx <= Silence || std::fabs(sfx - _sfxVolume) > 0.0005f) _sfxEnabled = sfx > Silence;
    _bgmVolume = bgm;
    _sfxVolume = sfx;
    GameConfig::SetBgmVolume(_bgmVolume);
    GameConfig::SetSfxVolume(_sfxVolume);
    GameConfig::SetMusicEnabled(_musicEnabled);
    GameConfig::SetSfxEnabled(_sfxEnabled);
    SyncMusic();
    if (!_sfxEnabled) StopAllLoops();
    ApplyVolumes();
    PersistAndAnnounce();
}

// ---- device preferences -------------------------------------------------

bool AudioManager::VibrationEnabled() { return engine::Preferences::GetInt(VibrationPrefKey, 1) != 0; }

void AudioManager::SetVibrationEnabled(bool enabled) {
    engine::Preferences::SetInt(VibrationPrefKey, enabled ? 1 : 0);
    engine::Preferences::Save();
}

bool AudioManager::ScreenShakeEnabled() { return engine::Preferences::GetInt(ScreenShakePrefKey, 1) != 0; }

void AudioManager::SetScreenShakeEnabled(bool enabled) {
    engine::Preferences::SetInt(ScreenShakePrefKey, enabled ? 1 : 0);
    engine::Preferences::Save();
    // The sink is optional, and calling an empty std::function would throw.
    if (ScreenShakeSink) ScreenShakeSink(enabled);
}

}  // namespace gv
