// Cost of recognising one drawn rune stroke against every shipped template.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "input/RuneGestureRecognizer.h"

namespace {

// A file that can't be opened yields an empty string, not an error; Recognise checks the template
// count afterwards.
std::string ShippedTemplates() {
    std::ifstream file(std::string(GLV_RESOURCES_DIR) + "/RawData/spells_gestures.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A star-like stroke of 90 points, about what a one-second rune at 60 Hz yields.
std::vector<engine::Vec2> Stroke() {
    std::vector<engine::Vec2> pts;
    for (int i = 0; i < 90; ++i) {
        // t runs from 0 to 4 pi and the angle is 1.25 t, so the stroke makes two and a half turns,
        // from (360, 450) to (120, 450), with a 3-unit wobble in y.
        const float t = i / 89.f * 4.f * 3.14159265f;
        pts.emplace_back(240.f + 120.f * std::cos(t * 1.25f), 450.f + 120.f * std::sin(t * 1.25f) + 3.f * std::sin(7.f * t));
    }
    return pts;
}

void Recognise(benchmark::State& state, bool liveConfidence) {
    gv::RuneGestureRecognizer recognizer;
    recognizer.LoadFromJson(ShippedTemplates(), false);
    // Without templates the loop would time an empty comparison, so the run is marked as failed
    // instead.
    if (recognizer.TemplateCount() == 0) {
        state.SkipWithError("no templates");
        return;
    }
    float lastConfidence = 0.f;
    // The subscription is the only difference between the two benchmarks.
    if (liveConfidence) recognizer.OnStrokeConfidenceUpdated.Subscribe([&](float c) { lastConfidence = c; });
    const std::vector<engine::Vec2> stroke = Stroke();
    for (auto _ : state) {
        recognizer.BeginStroke(stroke.front());
        // The first and last points go through BeginStroke and EndStroke, leaving 88 of the 90
        // here.
        for (size_t i = 1; i + 1 < stroke.size(); ++i) recognizer.AddStrokePoint(stroke[i]);
        const gv::GesturePrediction prediction = recognizer.EndStroke(stroke.back());
        benchmark::DoNotOptimize(prediction.Score);
    }
    benchmark::DoNotOptimize(lastConfidence);
    state.counters["templates"] = recognizer.TemplateCount();
}

void BM_RecogniseStroke(benchmark::State& state) { Recognise(state, false); }
void BM_RecogniseStrokeWithLiveConfidence(benchmark::State& state) { Recognise(state, true); }

}  // namespace

BENCHMARK(BM_RecogniseStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseStrokeWithLiveConfidence)->Unit(benchmark::kMicrosecond);
