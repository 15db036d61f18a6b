#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <system_error>

#include "engine/audio/PitchResample.h"
#include "engine/audio/SdlMixerLibrary.h"
#include "engine/platform/FileStream.h"

namespace engine {
namespace {

const SdlMixerLibrary& Mix() { return SdlMixerLibrary::Get(); }

int ToMixerVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// A copy of `source` resampled to play at `pitch`; null when the device's sample format is
// not 16-bit (the voice then plays the clip unpitched).
Mix_Chunk* MakePitchedChunk(const Mix_Chunk& source, float pitch) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix().QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) return nullptr;
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(source.abuf), source.alen / sizeof(int16_t));
    const std::vector<int16_t> resampled = PitchResample::Resample(samples, channels, pitch);
    if (resampled.empty()) return nullptr;
    const size_t bytes = resampled.size() * sizeof(int16_t);
    // Allocated as the mixer's own chunks are, so Mix_FreeChunk releases both parts.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_calloc(1, sizeof(Mix_Chunk)));
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    if (chunk == nullptr || buffer == nullptr) {
        SDL_free(chunk);
        SDL_free(buffer);
        return nullptr;
    }
    std::memcpy(buffer, resampled.data(), bytes);
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = source.volume;
    return chunk;
}

// Decodes on first use: a clip used only as music never decodes a chunk.
class SdlClip final : public AudioClip {
public:
    explicit SdlClip(std::string path)
        : AudioClip(std::filesystem::path(path).stem().string(), 0.0f), _path(std::move(path)) {}
    ~SdlClip() override {
        // Freeing a chunk halts the channels still playing it.
        for (auto& [step, chunk] : _pitched) Mix().FreeChunk(chunk);
        if (_chunk) Mix().FreeChunk(_chunk);
        if (_music) Mix().FreeMusic(_music);
    }
    Mix_Chunk* Chunk() {
        if (!_chunk && !_chunkFailed) {
            SDL_RWops* file = OpenFileStream(_path);
            _chunk = file != nullptr ? Mix().LoadWAV_RW(file, 1) : nullptr;
            _chunkFailed = _chunk == nullptr;
        }
        return _chunk;
    }
    // The chunk that sounds at `pitch`: the clip itself at 1, else its resampled copy for
    // the pitch's grid step, made once and kept with the clip.
    Mix_Chunk* ChunkAt(float pitch) {
        Mix_Chunk* base = Chunk();
        const int step = PitchResample::StepOf(pitch);
        if (base == nullptr || step == PitchResample::StepsPerUnit) return base;
        if (auto it = _pitched.find(step); it != _pitched.end()) return it->second ? it->second : base;
        Mix_Chunk* pitched = MakePitchedChunk(*base, PitchResample::PitchOfStep(step));
        _pitched.emplace(step, pitched);
        return pitched ? pitched : base;
    }
    Mix_Music* Music() {
        if (!_music && !_musicFailed) {
            // Music streams from its file while it plays and frees it when freed.
            SDL_RWops* file = OpenFileStream(_path);
            _music = file != nullptr ? Mix().LoadMUS_RW(file, 1) : nullptr;
            _musicFailed = _music == nullptr;
        }
        return _music;
    }

private:
    std::string _path;
    Mix_Chunk* _chunk = nullptr;
    Mix_Music* _music = nullptr;
    std::map<int, Mix_Chunk*> _pitched;  // by pitch step; null where resampling is not possible
    bool _chunkFailed = false;
    bool _musicFailed = false;
};

class ChannelVoice final : public AudioVoice {
public:
    explicit ChannelVoice(int channel) : _channel(channel) {}
    ~ChannelVoice() override { Mix().HaltChannel(_channel); }

    void Play() override {
        Mix().HaltChannel(_channel);
        _chunk = nullptr;
        auto* clip = dynamic_cast<SdlClip*>(Clip().get());
        Mix_Chunk* chunk = clip != nullptr ? clip->ChunkAt(Pitch()) : nullptr;
        if (chunk == nullptr) return;
        ApplyVolume();
        if (Mix().PlayChannel(_channel, chunk, Loop() ? -1 : 0) == _channel) _chunk = chunk;
    }
    void Pause() override {
        if (IsPlaying()) Mix().Pause(_channel);
    }
    void Resume() override {
        if (OwnsChannel()) Mix().Resume(_channel);
    }
    void Stop() override {
        Mix().HaltChannel(_channel);
        _chunk = nullptr;
    }
    bool IsPlaying() const override { return OwnsChannel() && Mix().Paused(_channel) == 0; }

protected:
    void ApplyVolume() override { Mix().Volume(_channel, ToMixerVolume(Volume())); }

private:
    // The channel still plays the chunk this voice started (it may have
    // finished, or the clip may have been freed and halted it).
    bool OwnsChannel() const {
        return _chunk != nullptr && Mix().Playing(_channel) != 0 && Mix().GetChunk(_channel) == _chunk;
    }

    int _channel;
    Mix_Chunk* _chunk = nullptr;
};

class MusicVoice final : public AudioVoice {
public:
    ~MusicVoice() override {
        if (_started) Mix().HaltMusic();
    }
    void Play() override {
        Mix().HaltMusic();
        _started = false;
        auto* clip = dynamic_cast<SdlClip*>(Clip().get());
        if (!clip || !clip->Music()) return;
        ApplyVolume();
        _started = Mix().PlayMusic(clip->Music(), Loop() ? -1 : 1) == 0;
    }
    void Pause() override {
        if (IsPlaying()) Mix().PauseMusic();
    }
    void Resume() override {
        if (_started && Mix().PlayingMusic() != 0) Mix().ResumeMusic();
    }
    void Stop() override {
        if (_started) Mix().HaltMusic();
        _started = false;
    }
    bool IsPlaying() const override { return _started && Mix().PlayingMusic() != 0 && Mix().PausedMusic() == 0; }

protected:
    void ApplyVolume() override { Mix().VolumeMusic(ToMixerVolume(Volume())); }

private:
    bool _started = false;
};

} // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    if (SdlMixerLibrary::Load() == nullptr) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix().Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix().Quit();
        // The audio subsystem stays up without a device: quitting it here joins SDL's device-watch
        // thread, which sleeps 100 ms first, and the first frame waits for this probe. SDL_Quit at
        // exit takes it down.
        return nullptr;
    }
    Mix().AllocateChannels(0);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

void SdlMixerAudioBackend::StopAll() {
    Mix().HaltChannel(-1);
    Mix().HaltMusic();
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix().HaltChannel(-1);
    Mix().HaltMusic();
    Mix().CloseAudio();
    Mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlMixerAudioBackend::LoadClip(const std::string& filePath) {
    std::error_code ec;
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return nullptr;
    return std::make_shared<SdlClip>(filePath);
}

std::unique_ptr<AudioVoice> SdlMixerAudioBackend::CreateVoice(VoiceKind kind) {
    if (kind == VoiceKind::Music) return std::make_unique<MusicVoice>();
    int channel = _channelsAllocated++;
    Mix().AllocateChannels(_channelsAllocated);
    return std::make_unique<ChannelVoice>(channel);
}

} // namespace engine
