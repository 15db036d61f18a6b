#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioVoice::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

} // namespace engine
