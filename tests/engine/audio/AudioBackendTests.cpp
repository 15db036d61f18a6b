#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace {

// A short mono 16-bit tone as a WAV file.
std::filesystem::path WriteWav(const std::string& name, int samples) {
    auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".wav");
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4); put32(36 + dataBytes); out.write("WAVE", 4);
    out.write("fmt ", 4); put32(16); put16(1); put16(1); put32(22050); put32(44100); put16(2); put16(16);
    out.write("data", 4); put32(dataBytes);
    for (int i = 0; i < samples; ++i) put16(static_cast<uint16_t>((i % 50) < 25 ? 8000 : -8000));
    return path;
}

TEST(SilentAudioBackend, VoiceStateFollowsTransportCalls) {
    engine::SilentAudioBackend backend;
    auto voice = backend.CreateVoice(engine::VoiceKind::Effect);
    voice->Play();
    EXPECT_FALSE(voice->IsPlaying()) << "a voice without a clip is silent";

    voice->SetClip(engine::SilentAudioBackend::MakeClip("hit", 0.5f));
    voice->Play();
    EXPECT_TRUE(voice->IsPlaying());
    voice->Pause();
    EXPECT_FALSE(voice->IsPlaying());
    backend.Update(1.0f);
    voice->Resume();
    EXPECT_TRUE(voice->IsPlaying()) << "time does not pass while paused";
    backend.Update(0.6f);
    EXPECT_FALSE(voice->IsPlaying()) << "a one-shot ends after its length";
    voice->Resume();
    EXPECT_FALSE(voice->IsPlaying()) << "resume does not restart a finished sound";

    voice->SetLoop(true);
    voice->Play();
    backend.Update(10.0f);
    EXPECT_TRUE(voice->IsPlaying()) << "loops never end by themselves";
    voice->Stop();
    EXPECT_FALSE(voice->IsPlaying());
}

TEST(SilentAudioBackend, VolumeIsClampedAndVoiceMayOutliveBackend) {
    std::unique_ptr<engine::AudioVoice> voice;
    {
        engine::SilentAudioBackend backend;
        voice = backend.CreateVoice(engine::VoiceKind::Music);
    }
    voice->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(voice->Volume(), 1.0f);
    voice->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(voice->Volume(), 0.0f);
    voice->SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(voice->Volume(), 0.0f);
}

TEST(Audio, MissingClipIsNullAndCached) {
    engine::Audio::ResetForTests();
    EXPECT_EQ(engine::Audio::LoadClip("/nonexistent/none.ogg"), nullptr);
    auto wav = WriteWav("glv_audio_cache", 100);
    auto a = engine::Audio::LoadClip(wav.string());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, engine::Audio::LoadClip(wav.string()));
    EXPECT_EQ(a->Name(), wav.stem().string());
    std::filesystem::remove(wav);
    engine::Audio::ResetForTests();
}

// Runs on SDL's dummy audio driver (set by the test environment).
TEST(SdlMixerAudioBackend, ChannelAndMusicVoicesPlayPauseAndStop) {
    auto backend = engine::SdlMixerAudioBackend::Open();
    if (!backend) GTEST_SKIP() << "no audio device";
    auto wav = WriteWav("glv_audio_sdl", 22050 * 5);
    auto clip = backend->LoadClip(wav.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(backend->LoadClip(wav.string() + ".missing"), nullptr);

    auto effect = backend->CreateVoice(engine::VoiceKind::Effect);
    auto other = backend->CreateVoice(engine::VoiceKind::Effect);
    effect->SetClip(clip);
    effect->SetVolume(0.5f);
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FALSE(other->IsPlaying()) << "each voice owns its own channel";
    effect->Pause();
    EXPECT_FALSE(effect->IsPlaying());
    effect->Resume();
    EXPECT_TRUE(effect->IsPlaying());
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());

    other->SetClip(backend->LoadClip(wav.string() + ".missing"));
    other->Play();
    EXPECT_FALSE(other->IsPlaying()) << "a missing clip plays nothing";

    auto music = backend->CreateVoice(engine::VoiceKind::Music);
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    music->Resume();
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    music->Resume();
    EXPECT_FALSE(music->IsPlaying()) << "resume after stop does not restart";

    effect.reset();
    other.reset();
    music.reset();
    clip.reset();
    backend.reset();
    std::filesystem::remove(wav);
}

} // namespace

// The device opens on a worker and is installed by the main thread; without a probe
// there is nothing to install, and the silent backend stays.
TEST(AudioDevice, OpensOnAWorkerAndIsInstalledWhenAsked) {
    engine::Audio::ResetForTests();
    EXPECT_FALSE(engine::Audio::FinishOpenDevice());
    EXPECT_STREQ(engine::Audio::Backend().Name(), "silent");

    engine::Audio::BeginOpenDevice();
    const bool opened = engine::Audio::FinishOpenDevice();
    if (!opened) GTEST_SKIP() << "no audio device";
    EXPECT_STREQ(engine::Audio::Backend().Name(), "sdl2_mixer");
    EXPECT_FALSE(engine::Audio::FinishOpenDevice()) << "one probe installs once";
    engine::Audio::ResetForTests();
}
