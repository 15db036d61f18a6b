#pragma once
// Turns SDL input events into Input events: window points become pixels with the
// origin at the bottom-left, SDL fingers get small ids, keys map to KeyCode.
#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

struct SdlInputMetrics {
    int windowWidth = 480;   // SDL window size in points
    int windowHeight = 800;
    int pixelWidth = 480;    // drawable size in pixels
    int pixelHeight = 800;
};

// True when the event was an input event (and was queued).
bool TranslateSdlInputEvent(const SDL_Event& event, const SdlInputMetrics& metrics);
KeyCode KeyFromSdl(int sdlKeycode);
void ResetSdlFingerIdsForTests();

}  // namespace engine
