/*
 * Drives one frame through its phases and stops exceptions at the frame's edge. A throw skips the
 * remaining phases of that frame, so destroy requests still queued wait for a later flush.
 */
#include "engine/core/FrameLoop.h"

#include <exception>
#include <string>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Input.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineLog.h"

namespace engine {

void FrameLoop::RunFrame(double unscaledDelta) {
    try {
        RunPhases(unscaledDelta);
    } catch (const std::exception& e) {
        // A throw from a fixed step bypasses the normal call after the loop, so the fixed-step
        // state is closed here too.
        Time::EndFixedSteps();
        EngineLog::Error("Frame", "frame " + std::to_string(Time::FrameCount()) + " failed: " + e.what());
    } catch (...) {
        Time::EndFixedSteps();
        EngineLog::Error("Frame", "frame " + std::to_string(Time::FrameCount()) + " failed: unknown exception");
    }
}

void FrameLoop::RunPhases(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    Input::BeginFrame();
    Lifecycle::RunUpdate();
    while (Time::NextFixedStep()) Lifecycle::RunFixedUpdate();
    Time::EndFixedSteps();
    Lifecycle::RunLateUpdate();
    SceneManager::Tick();
    DestroyQueue::Flush();
    if (_renderer) _renderer->RenderFrame();
}

}  // namespace engine
