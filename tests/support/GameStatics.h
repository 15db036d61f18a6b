#pragma once
// Puts back what outlives a booted game inside one test program: the engine's objects and
// scenes, the audio backend, the boot object, the services and events, the developer
// switches and the UI's shared state. Tests that boot the game call it before and after.
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineReset.h"
#include "services/AppBootstrap.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv::test {

inline void ResetGameStatics() {
    engine::ResetEngineForTests();
    engine::Audio::ResetForTests();
    AppBootstrap::ResetForTests();
    ServiceLocator::Clear();
    GameEventBus::Clear();
    GameConfig::ResetForTests();
    UiVisualGuard::ResetStaticState();
    UiSpriteResolver::ResetForTests();
}

}  // namespace gv::test
