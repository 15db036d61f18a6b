#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"

namespace {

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

    go->SetActive(true);
    source->Play();
    engine::Ref<engine::AudioSource> ref(source);
    engine::Destroy(go);
    engine::DestroyQueue::Flush();
    EXPECT_EQ(ref, nullptr);
}

}  // namespace
