/*
 * Covers sound playback from the arithmetic up to the device: pitch resampling, the silent backend
 * that keeps time without hardware, clip loading with its cache, and the SDL_mixer backend.
 * Generated WAV files and square tones serve as input, and counting sign changes tells the pitch
 * of what comes out. The silent tests advance time by hand through Update, so they need no
 * waiting. Tests that need a device skip themselves when none opens. The global audio state is
 * reset around the tests that touch it, because it outlives a single test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/audio/PitchResample.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace {

// A short mono 16-bit tone as a WAV file.
std::filesystem::path WriteWav(const std::string& name, int samples) {
    // The process id keeps test programs running side by side from writing the same file.
    auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".wav");
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    out.write("RIFF", 4); put32(36 + dataBytes); out.write("WAVE", 4);
    // Uncompressed PCM, one channel, 22050 frames a second, 44100 bytes a second, 2 bytes a frame,
    // 16 bits a sample.
    out.write("fmt ", 4); put32(16); put16(1); put16(1); put32(22050); put32(44100); put16(2); put16(16);
    out.write("data", 4); put32(dataBytes);
    // A cycle takes 50 samples, so the tone is 22050 / 50 = 441 Hz.
    for (int i = 0; i < samples; ++i) put16(static_cast<uint16_t>((i % 50) < 25 ? 8000 : -8000));
    return path;
}

// Frames per cycle of the tone in channel 0 of interleaved frames, from its sign changes.
double PeriodInFrames(std::span<const int16_t> samples, int channels) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    int changes = 0;
    // Starts at 1 because each frame is compared with the one before it. Zero counts as positive.
    for (size_t i = 1; i < frames; ++i)
        if ((samples[i * channels] >= 0) != (samples[(i - 1) * channels] >= 0)) ++changes;
    // A cycle has two sign changes. For 4000 frames at 40 a cycle there are 199 changes, giving
    // 8000 / 199 = 40.2, so callers compare with a tolerance. A signal that never changes sign
    // gives 0 instead of a division by zero.
    return changes > 0 ? 2.0 * static_cast<double>(frames) / changes : 0.0;
}

TEST(PitchResample, APitchShortensTheSoundAndRaisesItsToneByTheSameFactor) {
    // A stereo square tone of 40 frames per cycle, 4000 frames long.
    std::vector<int16_t> tone;
    for (int i = 0; i < 4000; ++i) {
        const int16_t v = (i % 40) < 20 ? 9000 : -9000;
        tone.push_back(v);
        // The right channel mirrors the left, so any mixing of the two during resampling would
        // break the sign check below.
        tone.push_back(static_cast<int16_t>(-v));
    }
    for (float pitch : {0.94f, 1.06f, 2.0f}) {
        SCOPED_TRACE(pitch);
        const auto out = engine::PitchResample::Resample(tone, 2, pitch);
        const double frames = static_cast<double>(out.size()) / 2.0;
        // Pitch 2 halves 4000 frames to 2000, and 0.94 stretches them to about 4255. The one-frame
        // tolerance leaves room for rounding.
        EXPECT_NEAR(frames, 4000.0 / pitch, 1.0);
        EXPECT_NEAR(PeriodInFrames(out, 2), 40.0 / pitch, 0.5);
        EXPECT_EQ(out[1], -out[0]) << "channels stay apart";
    }
    EXPECT_EQ(engine::PitchResample::Resample(tone, 2, 1.0f), tone) << "pitch 1 is the clip itself";
    EXPECT_TRUE(engine::PitchResample::Resample({}, 2, 1.5f).empty());
    // Zero channels give an empty result, although there are samples to read.
    EXPECT_TRUE(engine::PitchResample::Resample(tone, 0, 1.5f).empty());
}

TEST(PitchResample, PitchesPlayOnAGridOfFiftieths) {
    using engine::PitchResample::PitchOfStep;
    using engine::PitchResample::StepOf;
    EXPECT_EQ(StepOf(1.0f), engine::PitchResample::StepsPerUnit);
    // In fiftieths 0.9412 is 47.06 steps and rounds to 47, or 0.94. Likewise 1.0589 is 52.9 steps
    // and becomes 53, or 1.06, while 1.009 is 50.45 and falls back to 50, or 1.
    EXPECT_FLOAT_EQ(PitchOfStep(StepOf(0.9412f)), 0.94f);
    EXPECT_FLOAT_EQ(PitchOfStep(StepOf(1.0589f)), 1.06f);
    EXPECT_FLOAT_EQ(PitchOfStep(StepOf(1.009f)), 1.0f);
    // NaN has no nearest step, so it is taken as the normal pitch.
    EXPECT_FLOAT_EQ(PitchOfStep(StepOf(std::nanf(""))), 1.0f);
    EXPECT_FLOAT_EQ(PitchOfStep(StepOf(0.0f)), 0.5f) << "clamped to an octave either way";
    EXPECT_FLOAT_EQ(PitchOfStep(StepOf(100.0f)), 2.0f);
}

TEST(SilentAudioBackend, AOneShotLastsItsLengthOverItsPitch) {
    engine::SilentAudioBackend backend;
    auto voice = backend.CreateVoice(engine::VoiceKind::Effect);
    voice->SetClip(engine::SilentAudioBackend::MakeClip("tone", 1.0f));
    for (float pitch : {0.94f, 1.06f}) {
        SCOPED_TRACE(pitch);
        voice->SetPitch(pitch);
        voice->Play();
        // Stops just short of the end, then steps past it. At pitch 0.94 a one-second clip lasts
        // 1.064 s: it still plays at 1.044 and has ended at 1.084.
        backend.Update(1.0f / pitch - 0.02f);
        EXPECT_TRUE(voice->IsPlaying());
        backend.Update(0.04f);
        EXPECT_FALSE(voice->IsPlaying());
    }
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
    // A full second passes, twice the clip's length, which would have ended the sound had the
    // pause not held its position.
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
    // Declared outside the block so that it survives the backend, which is destroyed at the
    // closing brace.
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
    // The cache is global, so it is emptied before the test and again at its end, when the file
    // behind the cached clip is gone.
    engine::Audio::ResetForTests();
    EXPECT_EQ(engine::Audio::LoadClip("/nonexistent/none.ogg"), nullptr);
    auto wav = WriteWav("glv_audio_cache", 100);
    auto a = engine::Audio::LoadClip(wav.string());
    ASSERT_NE(a, nullptr);
    // The second load returns the same object, not an equal one. The clip takes its name from the
    // file name without folder or extension.
    EXPECT_EQ(a, engine::Audio::LoadClip(wav.string()));
    EXPECT_EQ(a->Name(), wav.stem().string());
    std::filesystem::remove(wav);
    engine::Audio::ResetForTests();
}

// Runs on SDL's dummy audio driver (set by the test environment).
TEST(SdlMixerAudioBackend, ChannelAndMusicVoicesPlayPauseAndStop) {
    auto backend = engine::SdlMixerAudioBackend::Open();
    if (!backend) GTEST_SKIP() << "no audio device";
    // Five seconds of sound, long enough that the clip does not run out while the checks below
    // expect it to play.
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

    // The failed load hands the voice a null clip, which it must accept; playing then does
    // nothing.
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

    // Released from the users down: voices before the clip they play, the clip before the backend
    // that loaded it.
    effect.reset();
    other.reset();
    music.reset();
    clip.reset();
    backend.reset();
    std::filesystem::remove(wav);
}

// What the mixer plays on a voice's channel at two pitches: a copy of the tone that is shorter
// and higher at the higher pitch, by the ratio of the pitches; pitch 1 plays the clip itself.
TEST(SdlMixerAudioBackend, AnEffectVoicePlaysItsClipResampledToItsPitch) {
    auto backend = engine::SdlMixerAudioBackend::Open();
    if (!backend) GTEST_SKIP() << "no audio device";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than the file, and loaded clips are
    // converted to it. The measurements below therefore use the values read here. A result of 0
    // would mean that the mixer is not open.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // The played buffer is read as native 16-bit samples further down, which would be meaningless
    // in another format.
    if (format != AUDIO_S16SYS) GTEST_SKIP() << "the device is not 16-bit";
    auto wav = WriteWav("glv_audio_pitch", 22050);
    auto clip = backend->LoadClip(wav.string());
    ASSERT_NE(clip, nullptr);
    auto voice = backend->CreateVoice(engine::VoiceKind::Effect);  // the first voice owns channel 0
    voice->SetClip(clip);

    // One playback as the mixer holds it. The chunk pointer serves for identity checks, and the
    // frames and period for length and pitch.
    struct Played {
        Mix_Chunk* chunk;
        double frames;
        double period;
    };
    // Plays the clip at a pitch and measures the chunk on channel 0. It uses EXPECT with an
    // explicit return, since a fatal ASSERT returns void and would not compile in a lambda with a
    // result.
    auto play = [&](float pitch) {
        voice->SetPitch(pitch);
        voice->Play();
        EXPECT_TRUE(voice->IsPlaying());
        Mix_Chunk* chunk = Mix_GetChunk(0);
        EXPECT_NE(chunk, nullptr);
        if (chunk == nullptr) return Played{nullptr, 0.0, 0.0};
        // The length is in bytes, hence the halving. The span is a view into the mixer's buffer,
        // not a copy.
        const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / 2);
        return Played{chunk, static_cast<double>(samples.size()) / channels, PeriodInFrames(samples, channels)};
    };
    const Played unpitched = play(1.0f);
    const Played low = play(0.94f);
    const Played high = play(1.06f);
    ASSERT_GT(unpitched.frames, 0.0);
    // One second of a tone of 441 cycles at the device's rate.
    EXPECT_NEAR(unpitched.frames, frequency, frequency * 0.01);
    // On a 44100 Hz device the clip has about 44100 frames and a period of 100. Pitch 0.94 gives
    // about 46915 frames and a period of 106.4; pitch 1.06 gives about 41604 and 94.3.
    EXPECT_NEAR(low.frames, unpitched.frames / 0.94, 2.0);
    EXPECT_NEAR(high.frames, unpitched.frames / 1.06, 2.0);
    EXPECT_NEAR(low.period, unpitched.period / 0.94, 0.5);
    EXPECT_NEAR(high.period, unpitched.period / 1.06, 0.5);
    // Comparing pointers shows that the earlier copy is used again. Returning to pitch 1 must
    // likewise find the original chunk.
    EXPECT_EQ(play(1.06f).chunk, high.chunk) << "a pitch step is resampled once";
    EXPECT_EQ(play(1.0f).chunk, unpitched.chunk);

    voice.reset();
    clip.reset();
    backend.reset();
    std::filesystem::remove(wav);
}

} // namespace

// The device opens on a worker and is installed by the main thread, by the first Update after
// it answers or by Finish; without a probe there is nothing to install, and the silent
// backend stays.
TEST(AudioDevice, OpensOnAWorkerAndIsInstalledWhenItAnswers) {
    // Starts from the silent backend with no probe under way, so both install calls have nothing
    // to do and return false.
    engine::Audio::ResetForTests();
    EXPECT_FALSE(engine::Audio::FinishOpenDevice());
    EXPECT_FALSE(engine::Audio::InstallDeviceIfReady());
    EXPECT_STREQ(engine::Audio::Backend().Name(), "silent");

    engine::Audio::BeginOpenDevice();
    const bool opened = engine::Audio::FinishOpenDevice();
    if (!opened) GTEST_SKIP() << "no audio device";
    EXPECT_STREQ(engine::Audio::Backend().Name(), "sdl2_mixer");
    EXPECT_FALSE(engine::Audio::FinishOpenDevice()) << "one probe installs once";

    // Second round: back to silent, then the device is taken in by Update instead of by Finish.
    engine::Audio::ResetForTests();
    engine::Audio::BeginOpenDevice();
    // Limits the wait to five seconds, so a device that never arrives fails the check below
    // instead of hanging the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::string_view(engine::Audio::Backend().Name()) == "silent" && std::chrono::steady_clock::now() < giveUp) {
        // A step of zero gives the installation its chance without moving any sound forward.
        engine::Audio::Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_STREQ(engine::Audio::Backend().Name(), "sdl2_mixer") << "installed by an Update";
    EXPECT_FALSE(engine::Audio::InstallDeviceIfReady());
    engine::Audio::ResetForTests();
}
