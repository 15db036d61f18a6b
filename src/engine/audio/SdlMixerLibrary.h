#pragma once
// The sound mixer library, loaded when the sound device first opens rather than with the
// program: its codecs pull in some thirty more libraries, which would all be mapped and
// linked before main. Opened on the device's probe thread, after the first frame; headless
// runs and tests that never open a device never load it.

#include <SDL_mixer.h>

namespace engine {

struct SdlMixerLibrary {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Paused) Paused;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_GetChunk) GetChunk;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_PauseMusic) PauseMusic;
    decltype(&::Mix_ResumeMusic) ResumeMusic;
    decltype(&::Mix_PausedMusic) PausedMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_VolumeMusic) VolumeMusic;

    // Loads the library once (any thread; later calls wait for the first); null when it or
    // one of its entry points is missing, which leaves the game silent.
    static const SdlMixerLibrary* Load();
    // The library Load found; only after a Load that succeeded.
    static const SdlMixerLibrary& Get();
};

} // namespace engine
