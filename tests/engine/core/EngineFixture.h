#pragma once
// Shared fixture for engine-core tests: a clean engine, a log capture and a bare frame step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/EngineLog.h"

namespace engine::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineForTests();
        EngineLog::SetSink([this](EngineLogLevel level, const std::string& line) { logLines.push_back({level, line}); });
    }
    void TearDown() override {
        ResetEngineForTests();
        EngineLog::ResetSink();
    }

    // The object part of a frame, without time or input.
    static void StepObjects() {
        Lifecycle::RunUpdate();
        Lifecycle::RunLateUpdate();
        SceneManager::Tick();
        DestroyQueue::Flush();
    }

    int CountLog(EngineLogLevel level) const {
        int n = 0;
        for (const auto& l : logLines) n += l.level == level ? 1 : 0;
        return n;
    }

    struct Line {
        EngineLogLevel level;
        std::string text;
    };
    std::vector<Line> logLines;
};

}  // namespace engine::test
