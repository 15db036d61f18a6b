#include "engine/audio/SdlMixerLibrary.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <type_traits>

#include "engine/platform/EngineLog.h"

namespace engine {
namespace {

constexpr const char* kTag = "Audio";

// Never unloaded: voices and the device's thread use it until the process ends.
std::optional<SdlMixerLibrary> Open() {
    void* library = SDL_LoadObject(GLV_SDL2_MIXER_SONAME);
    if (library == nullptr) {
        EngineLog::Warn(kTag, std::string("no sound mixer library: ") + SDL_GetError());
        return std::nullopt;
    }
    SdlMixerLibrary mix{};
    bool complete = true;
    auto resolve = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(SDL_LoadFunction(library, name));
        if (entry == nullptr) {
            EngineLog::Warn(kTag, std::string("the sound mixer library lacks ") + name);
            complete = false;
        }
    };
    resolve(mix.Init, "Mix_Init");
    resolve(mix.Quit, "Mix_Quit");
    resolve(mix.OpenAudio, "Mix_OpenAudio");
    resolve(mix.CloseAudio, "Mix_CloseAudio");
    resolve(mix.QuerySpec, "Mix_QuerySpec");
    resolve(mix.AllocateChannels, "Mix_AllocateChannels");
    resolve(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    resolve(mix.LoadMUS_RW, "Mix_LoadMUS_RW");
    resolve(mix.FreeChunk, "Mix_FreeChunk");
    resolve(mix.FreeMusic, "Mix_FreeMusic");
    resolve(mix.PlayChannel, "Mix_PlayChannel");
    resolve(mix.HaltChannel, "Mix_HaltChannel");
    resolve(mix.Pause, "Mix_Pause");
    resolve(mix.Resume, "Mix_Resume");
    resolve(mix.Paused, "Mix_Paused");
    resolve(mix.Playing, "Mix_Playing");
    resolve(mix.GetChunk, "Mix_GetChunk");
    resolve(mix.Volume, "Mix_Volume");
    resolve(mix.PlayMusic, "Mix_PlayMusic");
    resolve(mix.HaltMusic, "Mix_HaltMusic");
    resolve(mix.PauseMusic, "Mix_PauseMusic");
    resolve(mix.ResumeMusic, "Mix_ResumeMusic");
    resolve(mix.PausedMusic, "Mix_PausedMusic");
    resolve(mix.PlayingMusic, "Mix_PlayingMusic");
    resolve(mix.VolumeMusic, "Mix_VolumeMusic");
    if (!complete) return std::nullopt;
    return mix;
}

const std::optional<SdlMixerLibrary>& Loaded() {
    static const std::optional<SdlMixerLibrary> library = Open();
    return library;
}

} // namespace

const SdlMixerLibrary* SdlMixerLibrary::Load() {
    const auto& library = Loaded();
    return library ? &*library : nullptr;
}

const SdlMixerLibrary& SdlMixerLibrary::Get() { return *Loaded(); }

} // namespace engine
