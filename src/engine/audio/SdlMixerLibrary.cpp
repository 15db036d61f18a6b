#include "engine/audio/SdlMixerLibrary.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

std::optional<SdlMixerLibrary> Open() {
    static SharedLibrary library(GLV_SDL2_MIXER_SONAME);
    if (!library.IsOpen()) return std::nullopt;
    SdlMixerLibrary mix{};
    const bool complete =
        library.Resolve(mix.Init, "Mix_Init") && library.Resolve(mix.Quit, "Mix_Quit") &&
        library.Resolve(mix.OpenAudio, "Mix_OpenAudio") && library.Resolve(mix.CloseAudio, "Mix_CloseAudio") &&
        library.Resolve(mix.QuerySpec, "Mix_QuerySpec") && library.Resolve(mix.AllocateChannels, "Mix_AllocateChannels") &&
        library.Resolve(mix.LoadWAV_RW, "Mix_LoadWAV_RW") && library.Resolve(mix.LoadMUS_RW, "Mix_LoadMUS_RW") &&
        library.Resolve(mix.FreeChunk, "Mix_FreeChunk") && library.Resolve(mix.FreeMusic, "Mix_FreeMusic") &&
        library.Resolve(mix.PlayChannel, "Mix_PlayChannel") && library.Resolve(mix.HaltChannel, "Mix_HaltChannel") &&
        library.Resolve(mix.Pause, "Mix_Pause") && library.Resolve(mix.Resume, "Mix_Resume") &&
        library.Resolve(mix.Paused, "Mix_Paused") && library.Resolve(mix.Playing, "Mix_Playing") &&
        library.Resolve(mix.GetChunk, "Mix_GetChunk") && library.Resolve(mix.Volume, "Mix_Volume") &&
        library.Resolve(mix.PlayMusic, "Mix_PlayMusic") && library.Resolve(mix.HaltMusic, "Mix_HaltMusic") &&
        library.Resolve(mix.PauseMusic, "Mix_PauseMusic") && library.Resolve(mix.ResumeMusic, "Mix_ResumeMusic") &&
        library.Resolve(mix.PausedMusic, "Mix_PausedMusic") && library.Resolve(mix.PlayingMusic, "Mix_PlayingMusic") &&
        library.Resolve(mix.VolumeMusic, "Mix_VolumeMusic");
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
