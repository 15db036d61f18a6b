/*
 * Runs an AudioManager against clips from the silent backend and checks voices, volumes, switches,
 * loops, pausing and persistence through its getters. The fixture supplies a five-entry catalog, a
 * clip loader that remembers what it made and a counting save service, and it records the
 * published settings events, so a test can compare what was played with what was saved and
 * announced. Engine, audio, config and event bus are process-wide, which is why they are reset
 * both before and after a test. Later calls to Initialize swap the save service on the same
 * manager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <vector>

#include "../support/LogCapture.h"
#include "FakeSaveService.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/MathUtils.h"
#include "data/AudioCatalogSO.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "services/AudioManager.h"
#include "services/SaveService.h"

namespace gv {
namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Audio::ResetForTests();
        GameConfig::ResetForTests();
        GameEventBus::Clear();
        // The volumes are picked to make the arithmetic visible: 0.4 doubled stays under 1, while
        // 0.5 tripled goes over it.
        for (auto [id, volume] : std::vector<std::pair<const char*, float>>{
                 {"slayer", 0.5f}, {"die", 0.5f}, {"ice_tower", 0.5f}, {"fireloop", 0.4f}, {"click", 1.0f}}) {
            auto entry = std::make_shared<AudioClipEntry>();
            entry->id = id;
            entry->clip = std::make_shared<AudioClipAsset>(AudioClipAsset{std::string("Sounds/") + id + ".ogg"});
            entry->defaultVolume = volume;
            catalog.entries.push_back(entry);
        }
        auto* go = engine::GameObject::Create("AppBootstrap");
        audio = go->AddComponent<AudioManager>();
        // A repeated path yields the same clip object, so tests can compare a voice's clip with
        // clips[path] by pointer. The lambda holds the fixture's address, and TearDown resets the
        // engine while the fixture's members still exist.
        audio->clipLoader = [this](const std::string& path) {
            auto& clip = clips[path];
            if (!clip) clip = engine::SilentAudioBackend::MakeClip(path);
            return clip;
        };
        audio->Initialize(&catalog, &save);
        // Subscribed after Initialize, so anything announced during start-up is not recorded and
        // the counts begin with the test's own calls.
        GameEventBus::Subscribe(EventHandler<AudioSettingsChangedEvent>(
            this, EventHandler<AudioSettingsChangedEvent>::KeyOf(1),
            [this](const AudioSettingsChangedEvent& e) { events.push_back(e); }));
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        engine::Audio::ResetForTests();
        GameConfig::ResetForTests();
        GameEventBus::Clear();
    }
    // Counts the one-shot pool alone; the music voice and the loop voices are not part of the sum.
    int PlayingPoolVoices() const {
        int n = 0;
        for (int i = 0; i < AudioManager::OneShotPoolSize; ++i) n += audio->SfxPoolVoice(i)->IsPlaying() ? 1 : 0;
        return n;
    }

    AudioCatalogSO catalog;
    test::FakeSaveService save;
    AudioManager* audio = nullptr;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    std::vector<AudioSettingsChangedEvent> events;
};

TEST_F(AudioManagerTest, VoicesAreChildObjectsBuiltOnce) {
    engine::GameObject* go = audio->GetGameObject();
    EXPECT_NE(go->FindChild("BGM_Source"), nullptr);
    EXPECT_NE(go->FindChild("SFX_Pool_00"), nullptr);
    EXPECT_NE(go->FindChild("SFX_Pool_11"), nullptr);
    // frost_2 and lich_power have no entry in the fixture's catalog, so their voices are built
    // without looking at it.
    for (const char* loop : {"Loop_fireloop", "Loop_frost_2", "Loop_lich_power"})
        EXPECT_NE(go->FindChild(loop), nullptr) << loop;
    const int children = go->ChildCount();
    // A second Initialize must reuse the existing children. Other tests depend on this when they
    // call it again to change the save service.
    audio->Initialize(nullptr, &save);
    EXPECT_EQ(go->ChildCount(), children);
    EXPECT_TRUE(audio->BgmSource()->Loop());
}

TEST_F(AudioManagerTest, OneShotPoolTakesFreeVoicesThenCutsOffAtTheCursor) {
    // Twelve plays occupy the whole pool, so the next play has no free voice and must cut one off.
    for (int i = 0; i < 12; ++i) audio->PlaySfx("click");
    EXPECT_EQ(PlayingPoolVoices(), 12);
    audio->SfxPoolVoice(0)->SetClip(nullptr);  // mark the cut-off voice
    audio->PlaySfx("die");
    EXPECT_EQ(audio->SfxPoolVoice(0)->Clip(), clips["Sounds/die.ogg"]) << "the 13th takes the voice at the cursor";
    // Voice 5 is now the only free one. It has to be found and used instead of cutting off
    // whichever busy voice the cursor points at.
    audio->SfxPoolVoice(5)->Stop();
    audio->PlaySfx("ice_tower");
    EXPECT_EQ(audio->SfxPoolVoice(5)->Clip(), clips["Sounds/ice_tower.ogg"]) << "a free voice is found from the cursor on";
}

TEST_F(AudioManagerTest, CombatClipsVaryTheirPitchWithinSixPercent) {
    // A fixed pitch of 1 is no variation: the spread must show.
    MathUtils::SetRandomSeed(7);
    // Both start outside the allowed range, so the first pitch replaces both of them.
    float low = 2.f, high = 0.f;
    for (int i = 0; i < 40; ++i) {
        // Frees a voice before the play, so no play in this loop has to cut off a busy one.
        audio->SfxPoolVoice(0)->Stop();
        audio->PlaySfx("die");
        const float pitch = audio->SfxPoolVoice(0)->Pitch();
        EXPECT_GE(pitch, 0.94f);
        EXPECT_LE(pitch, 1.06f);
        low = std::min(low, pitch);
        high = std::max(high, pitch);
    }
    EXPECT_LT(low, 0.99f);
    EXPECT_GT(high, 1.01f);
    // Takes the first battle draw after forty jittered plays and compares it with the first draw
    // from a fresh seed of 7. They match only if the plays consumed nothing from the MathUtils
    // sequence, which keeps seeded battles independent of sound.
    const int next = MathUtils::RandomInt(1 << 30);
    MathUtils::SetRandomSeed(7);
    EXPECT_EQ(next, MathUtils::RandomInt(1 << 30)) << "the jitter never draws from the battle's random source";
}

TEST_F(AudioManagerTest, OneShotVolumeAndPitch) {
    audio->PlaySfx("die");
    const float pitch = audio->SfxPoolVoice(0)->Pitch();
    EXPECT_GE(pitch, 0.94f);
    EXPECT_LE(pitch, 1.06f);
    EXPECT_FLOAT_EQ(audio->SfxPoolVoice(0)->Volume(), 0.5f);
    // The entry's 0.5 times 3 would be 1.5, which is cut to 1. The pitch is exactly 1 because this
    // clip is not one of those that vary.
    audio->PlaySfx("ice_tower", 3.0f);
    EXPECT_EQ(audio->SfxPoolVoice(1)->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(audio->SfxPoolVoice(1)->Volume(), 1.0f) << "capped at 1";

    // The volume itself is above zero; the floor applies to its product with the entry's volume.
    audio->SetSfxVolume(0.0015f);
    audio->PlaySfx("ice_tower");
    EXPECT_FALSE(audio->SfxPoolVoice(2)->IsPlaying()) << "0.00075 is below the floor";
    audio->PlaySfx("unknown");
    audio->PlaySfx("");
    // The two are the plays from before the volume dropped: lowering the SFX volume does not stop
    // one-shots that are already running, and ids without a catalog entry start nothing.
    EXPECT_EQ(PlayingPoolVoices(), 2);
}

TEST_F(AudioManagerTest, MusicVolumeIsScaledAndMissingClipsAreWarned) {
    test::LogCapture log;
    audio->PlayBgm("slayer");
    EXPECT_TRUE(audio->BgmSource()->IsPlaying());
    // The music voice gets 0.55 of the entry's 0.5.
    EXPECT_FLOAT_EQ(audio->BgmSource()->Volume(), 0.275f);
    // An unknown id gives one warning and leaves the current track and its id in place, so a bad
    // id cannot silence the game.
    audio->PlayBgm("nope");
    EXPECT_EQ(log.Warnings("[TMV:AUDIO] BGM clip 'nope' not found in AudioCatalogSO."), 1);
    EXPECT_EQ(audio->CurrentBgmId(), "slayer");
    EXPECT_TRUE(audio->BgmSource()->IsPlaying());
}

TEST_F(AudioManagerTest, SwitchingMusicOnFromSilenceStartsTheDefaultTrack) {
    // Volume 0 also turns the music switch off, so the two cannot disagree.
    audio->SetBgmVolume(0.0f);
    EXPECT_FALSE(audio->IsMusicEnabled());
    // Switching on at volume 0 would stay inaudible, so the volume rises to 0.75, and since no
    // track was chosen yet, "slayer" is started. The new volume is mirrored into GameConfig.
    audio->SetMusicEnabled(true);
    EXPECT_FLOAT_EQ(audio->BgmVolume(), 0.75f);
    EXPECT_EQ(audio->CurrentBgmId(), "slayer");
    EXPECT_TRUE(audio->BgmSource()->IsPlaying());
    EXPECT_FLOAT_EQ(GameConfig::BgmVolume(), 0.75f);

    audio->SetBgmVolume(0.0f);
    EXPECT_FALSE(audio->BgmSource()->IsPlaying()) << "volume 0 pauses the music";
    EXPECT_FALSE(GameConfig::MusicEnabled());
}

TEST_F(AudioManagerTest, SetVolumesOnlyRecomputesSwitchesOnARealChange) {
    audio->SetBgmVolume(0.5f);
    // Sets up a state that the volume alone would not give: music off at 0.5.
    audio->SetMusicEnabled(false);
    // The SFX volume does change here, from 1 to 0.5, yet the music switch stays off, because the
    // music volume is compared with its own old value.
    audio->SetVolumes(0.5f, 0.5f);
    EXPECT_FALSE(audio->IsMusicEnabled()) << "no change beyond 0.0005";
    audio->SetVolumes(0.6f, 0.5f);
    EXPECT_TRUE(audio->IsMusicEnabled());
    audio->SetVolumes(0.6f, 0.0f);
    EXPECT_FALSE(audio->IsSfxEnabled());
    // Out-of-range volumes are clamped to 0 and 1 rather than rejected.
    audio->SetVolumes(2.0f, -1.0f);
    EXPECT_FLOAT_EQ(audio->BgmVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->SfxVolume(), 0.0f);
}

TEST_F(AudioManagerTest, LoopsAreTrackedByIdAndStoppedBySettingsAndScenes) {
    // The entry's 0.4 times the start multiplier 2 gives 0.8 at full SFX volume.
    audio->StartLoop("fireloop", 2.0f);
    auto* loop = audio->LoopSource("fireloop");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FLOAT_EQ(loop->Volume(), 0.8f);
    // "click" has no loop voice built at start-up, so this call must create one; an id without a
    // clip gets none.
    audio->StartLoop("click");
    EXPECT_NE(audio->GetGameObject()->FindChild("Loop_click"), nullptr) << "a new loop gets its own voice";
    audio->StartLoop("unknown");
    EXPECT_EQ(audio->LoopSource("unknown"), nullptr);

    // The running loop is set to 0.4 * 0.5 = 0.2. With the multiplier of 2 still applied it would
    // be 0.4.
    audio->SetVolumes(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.2f) << "re-applied volumes drop the start multiplier";
    audio->StopLoop("fireloop");
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_TRUE(audio->LoopSource("click")->IsPlaying());

    // Turning the volume to 0 stops running loops, and switching SFX on again restores 0.75, as it
    // does for music.
    audio->SetSfxVolume(0.0f);
    EXPECT_FALSE(audio->IsSfxEnabled());
    EXPECT_FALSE(audio->LoopSource("click")->IsPlaying());
    audio->SetSfxEnabled(true);
    EXPECT_FLOAT_EQ(audio->SfxVolume(), 0.75f);

    // The checks below use the pointer fetched at the start, so they rely on "fireloop" keeping
    // its voice across restarts.
    audio->StartLoop("fireloop");
    engine::SceneManager::Register("Next", [](const engine::Scene&) {});
    // Must come before the load. Otherwise the manager's object would go away with the old scene,
    // and the loop pointer with it.
    engine::DontDestroyOnLoad(audio->GetGameObject());
    engine::SceneManager::LoadSceneImmediate("Next");
    EXPECT_FALSE(loop->IsPlaying()) << "no loop survives a scene change";

    audio->StartLoop("fireloop");
    // Losing focus is enough to stop loops, without a pause call.
    audio->OnApplicationFocus(false);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(AudioManagerTest, PauseStopsLoopsAndMusicResumeRestartsMusic) {
    audio->PlayBgm("slayer");
    audio->StartLoop("fireloop");
    audio->OnApplicationPause(true);
    EXPECT_FALSE(audio->BgmSource()->IsPlaying());
    EXPECT_FALSE(audio->LoopSource("fireloop")->IsPlaying());
    // The music comes back without another PlayBgm call.
    audio->OnApplicationPause(false);
    EXPECT_TRUE(audio->BgmSource()->IsPlaying());
}

TEST_F(AudioManagerTest, EverySettingsChangeIsSavedAndAnnouncedOnce) {
    audio->SetMusicEnabled(false);
    audio->SetSfxEnabled(false);
    audio->SetBgmVolume(0.3f);
    audio->SetSfxVolume(0.4f);
    // Two volumes change in one call, but it counts as one save and one event, which gives five in
    // total.
    audio->SetVolumes(0.2f, 0.1f);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(save.settingsSaves, 5);
    EXPECT_FLOAT_EQ(events.back().BgmVolume, 0.2f);
    EXPECT_FLOAT_EQ(save.settings.sfxVolume, 0.1f);
    // The first call switched music off; the later non-zero music volumes turned it on again, and
    // that state is what gets saved.
    EXPECT_TRUE(save.settings.musicEnabled);

    // Drops the save service. The total of six also shows that Initialize announces nothing by
    // itself.
    audio->Initialize(nullptr, nullptr);
    audio->SetMusicEnabled(true);
    EXPECT_EQ(events.size(), 6u) << "announced without a save service";
}

TEST_F(AudioManagerTest, TheRealSaveServiceKeepsAudioAsDeviceLocalSettings) {
    // The fixture's address in the name separates tests running at the same time. An address can
    // recur in a later run, so leftovers are removed first.
    auto dir = std::filesystem::temp_directory_path() / ("glv_audio_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SaveService real(dir.string());
    int notices = 0;
    // Counts account-data notices. Audio volumes belong to the device, so changing them must not
    // raise one.
    real.OnAccountDataSaved.Subscribe([&](const std::string&) { ++notices; });
    audio->Initialize(nullptr, &real);
    audio->SetVolumes(0.25f, 0.5f);
    EXPECT_EQ(notices, 0);
    // A second service starts without the first one's memory, so the value it returns was read
    // from disk.
    SaveService reloaded(dir.string());
    reloaded.LoadAll();
    EXPECT_FLOAT_EQ(reloaded.GlobalSettings().bgmVolume, 0.25f);
    std::filesystem::remove_all(dir);
}

TEST_F(AudioManagerTest, DevicePreferences) {
    auto dir = std::filesystem::temp_directory_path() / ("glv_prefs_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Preferences::ResetForTests(dir.string());
    EXPECT_TRUE(AudioManager::VibrationEnabled()) << "on by default";
    // A stored value other than 0 reads as on, here 5, while the setter writes only 0 or 1.
    engine::Preferences::SetInt(AudioManager::VibrationPrefKey, 5);
    EXPECT_TRUE(AudioManager::VibrationEnabled());
    AudioManager::SetVibrationEnabled(false);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(engine::Preferences::GetInt(AudioManager::VibrationPrefKey, -1), 0);
    AudioManager::SetVibrationEnabled(true);
    EXPECT_EQ(engine::Preferences::GetInt(AudioManager::VibrationPrefKey, -1), 1);

    bool sunk = true;
    AudioManager::ScreenShakeSink = [&](bool on) { sunk = on; };
    AudioManager::SetScreenShakeEnabled(false);
    EXPECT_FALSE(AudioManager::ScreenShakeEnabled());
    EXPECT_FALSE(sunk);
    // The sink is static and refers to a local of this test, so it must be cleared before the test
    // returns.
    AudioManager::ScreenShakeSink = nullptr;
    // Opening the same directory again drops the values held in memory, so the next check sees
    // what was written to disk.
    engine::Preferences::ResetForTests(dir.string());
    EXPECT_FALSE(AudioManager::ScreenShakeEnabled()) << "written to disk at once";
    // Points the preferences elsewhere before their directory is deleted.
    engine::Preferences::ResetForTests("");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gv
