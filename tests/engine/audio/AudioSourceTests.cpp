/*
 * Tests sound sources as components: how they follow the state of their game object, and how they
 * move to a new backend while the game runs. The middle test sets up a looping, a one-shot and an
 * idle source on the silent backend, swaps in a second backend and compares what was carried over.
 * The last test runs in a child process, because it is about program exit.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"

namespace {

// Engine and audio state are both global, so they are reset before a test and after it; otherwise
// sources left in a scene would reach the next test.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Audio::ResetForTests();
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        engine::Audio::ResetForTests();
    }
};

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectSilencesTheVoice) {
    auto* go = engine::GameObject::Create("Voice");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetClip(engine::SilentAudioBackend::MakeClip("loop"));
    source->SetLoop(true);
    EXPECT_FALSE(source->IsPlaying()) << "never starts by itself";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());

    // Enabled and playing again, so that the destruction meets a live voice.
    go->SetActive(true);
    source->Play();
    engine::Ref<engine::AudioSource> ref(source);
    engine::Destroy(go);
    // Destroy merely queues the object. The flush carries it out, after which the reference
    // compares equal to null.
    engine::DestroyQueue::Flush();
    EXPECT_EQ(ref, nullptr);
}

// The sound device arrives after the first frame: what the game set up on the silent backend
// carries on there.
TEST_F(AudioSourceTest, ANewBackendTakesOverEverySourceWithItsSettingsAndItsClipsLoadedAgain) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("glv_backend_move_" + std::to_string(::getpid()) + ".wav");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load. The silent backend makes a clip of this file although it holds no sound.
    std::ofstream(file) << "RIFF";
    const std::shared_ptr<engine::AudioClip> fileClip = engine::Audio::LoadClip(file.string());
    ASSERT_NE(fileClip, nullptr);

    auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>(engine::VoiceKind::Music);
    music->SetClip(fileClip);
    music->SetLoop(true);
    music->SetVolume(0.4f);
    music->Play();
    auto* oneShot = engine::GameObject::Create("Hit")->AddComponent<engine::AudioSource>();
    oneShot->SetClip(engine::SilentAudioBackend::MakeClip("hit", 1.0f));
    oneShot->SetPitch(1.5f);
    oneShot->Play();
    auto* idleGo = engine::GameObject::Create("Idle");
    // Shares the file clip with the music but is never played. It shows that the swap does not
    // start stopped sources, and that both sources end up with the same reloaded clip.
    auto* idle = idleGo->AddComponent<engine::AudioSource>();
    idle->SetClip(fileClip);
    idle->SetLoop(true);

    auto next = std::make_unique<engine::SilentAudioBackend>();
    // Ownership moves into the audio system on the next line, so a plain pointer is kept for the
    // count of voices.
    const engine::SilentAudioBackend* nextBackend = next.get();
    engine::Audio::SetBackend(std::move(next));
    // One voice for each of the three sources, the idle one included.
    EXPECT_EQ(nextBackend->VoicesCreated(), 3);

    EXPECT_TRUE(music->IsPlaying()) << "a looping sound goes on";
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
    EXPECT_EQ(music->Kind(), engine::VoiceKind::Music);
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_NE(music->Clip(), fileClip) << "the file is loaded again on the new backend";
    EXPECT_EQ(music->Clip(), engine::Audio::LoadClip(file.string())) << "and cached there";
    EXPECT_EQ(idle->Clip(), music->Clip());

    EXPECT_FALSE(oneShot->IsPlaying()) << "a one-shot under way is not started again late";
    EXPECT_FLOAT_EQ(oneShot->Pitch(), 1.5f);
    ASSERT_NE(oneShot->Clip(), nullptr) << "a clip of no file is kept";
    EXPECT_EQ(oneShot->Clip()->Name(), "hit");
    EXPECT_FALSE(idle->IsPlaying()) << "a stopped sound stays stopped";
    EXPECT_TRUE(idle->Loop());

    // The object must really be gone before the second swap, hence the flush; two of the three
    // sources then remain.
    engine::Destroy(idleGo);
    engine::DestroyQueue::Flush();
    auto last = std::make_unique<engine::SilentAudioBackend>();
    const engine::SilentAudioBackend* lastBackend = last.get();
    engine::Audio::SetBackend(std::move(last));
    EXPECT_EQ(lastBackend->VoicesCreated(), 2) << "a destroyed source is not taken over";
    EXPECT_TRUE(music->IsPlaying());
    std::filesystem::remove(file);
}

// The program's statics go in an order of their own: a source still in a scene then is no fault.
TEST(AudioSourceAtExit, ASourceLeftInASceneEndsWithTheProgram) {
    // In this style the child starts the test program afresh and runs just this test, instead of
    // carrying on from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects while the source is still in its scene.
    // Exit code 0 shows that this ended without a crash, and the empty pattern accepts any error
    // output.
    EXPECT_EXIT(
        {
            engine::GameObject::Create("Left")->AddComponent<engine::AudioSource>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
