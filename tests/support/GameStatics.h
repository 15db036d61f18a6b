#pragma once
// Puts back what outlives a booted game inside one test program: the engine's objects and
// scenes, the audio backend, the boot object, the services and events, the developer
// switches, the UI's shared state, and the glyphs and small textures in the shared atlas
// (what one case drew would otherwise fill the pages the next case draws from, so its
// draw calls would depend on which cases ran before it). Tests that boot the game call
// it before and after.
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineReset.h"
#include "engine/text/GlyphCache.h"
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
    engine::GlyphCache::Shared().Clear();  // and the shared atlas with it
}

}  // namespace gv::test
