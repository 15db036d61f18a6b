#include "engine/audio/SdlMixerLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

const SdlMixerLibrary* SdlMixerLibrary::Load() {
    return SharedLibrary::LoadTable<SdlMixerLibrary>(GLV_SDL2_MIXER_SONAME, [](SharedLibrary& library,
                                                                               SdlMixerLibrary& mix) {
        return library.Resolve(mix.Init, "Mix_Init") &&
               library.Resolve(mix.Quit, "Mix_Quit") &&
               library.Resolve(mix.OpenAudio, "Mix_OpenAudio") &&
               library.Resolve(mix.CloseAudio, "Mix_CloseAudio") &&
               library.Resolve(mix.QuerySpec, "Mix_QuerySpec") &&
               library.Resolve(mix.AllocateChannels, "Mix_AllocateChannels") &&
               library.Resolve(mix.LoadWAV_RW, "Mix_LoadWAV_RW") &&
               library.Resolve(mix.LoadMUS_RW, "Mix_LoadMUS_RW") &&
               library.Resolve(mix.FreeChunk, "Mix_FreeChunk") &&
               library.Resolve(mix.FreeMusic, "Mix_FreeMusic") &&
               library.Resolve(mix.PlayChannel, "Mix_PlayChannel") &&
               library.Resolve(mix.HaltChannel, "Mix_HaltChannel") &&
               library.Resolve(mix.Pause, "Mix_Pause") &&
               library.Resolve(mix.Resume, "Mix_Resume") &&
               library.Resolve(mix.Paused, "Mix_Paused") &&
               library.Resolve(mix.Playing, "Mix_Playing") &&
               library.Resolve(mix.GetChunk, "Mix_GetChunk") &&
               library.Resolve(mix.Volume, "Mix_Volume") &&
               library.Resolve(mix.PlayMusic, "Mix_PlayMusic") &&
               library.Resolve(mix.HaltMusic, "Mix_HaltMusic") &&
               library.Resolve(mix.PauseMusic, "Mix_PauseMusic") &&
               library.Resolve(mix.ResumeMusic, "Mix_ResumeMusic") &&
               library.Resolve(mix.PausedMusic, "Mix_PausedMusic") &&
               library.Resolve(mix.PlayingMusic, "Mix_PlayingMusic") &&
               library.Resolve(mix.VolumeMusic, "Mix_VolumeMusic");
    });
}

const SdlMixerLibrary& SdlMixerLibrary::Get() { return *Load(); }

} // namespace engine
