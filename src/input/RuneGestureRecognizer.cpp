/*
 * Matches a drawn stroke against rune templates loaded from a library asset or JSON text. Loading
 * puts template points through the same Resample and Normalize steps that Recognize applies to the
 * stroke, so both sides depend on the same SampleCount and OrientationStyle. A stroke runs from
 * BeginStroke through AddStrokePoint to EndStroke or CancelStroke. Its points are kept twice,
 * top-down for matching and normalised for events and the centre, and stay readable after
 * EndStroke until the next BeginStroke.
 */
#include "input/RuneGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/Numeric.h"
#include "data/GestureLibrarySO.h"
#include "engine/platform/Json.h"
#include "input/InputCoordinateMapper.h"

namespace gv {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Epsilon = 0.000001f;

float PathLength(const std::vector<engine::Vec2>& points) {
    float length = 0.f;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Length();
    return length;
}

}  // namespace

RuneGestureRecognizer::RuneGestureRecognizer() {
    _templates.reserve(8);
    _activeStrokeTopDown.reserve(128);
    _activeStrokeNorm.reserve(128);
}

SpellSlotType RuneGestureRecognizer::ResolveSlot(std::string_view templateName) {
    return GestureTemplateEntry::ResolveSlot(templateName);
}

// A null library leaves no templates but keeps the previous settings. The sample count and
// orientation style must be set before entries are compiled, because CompileTemplate bakes them
// into each vector.
void RuneGestureRecognizer::LoadFromLibrary(const GestureLibrarySO* library, bool allowReversed) {
    _templates.clear();
    AllowReversedStrokeDirection = allowReversed;
    if (library == nullptr) return;
    ScoreThreshold = library->recognitionScoreThreshold > 0.f ? library->recognitionScoreThreshold : 1.5f;
    SampleCount = library->temporalSampleCount > 1 ? library->temporalSampleCount : DefaultSampleSize;
    OrientationStyle = library->orientationStyle > 0 ? library->orientationStyle : DefaultOrientationStyle;
    for (const auto& entry : library->entries)
        if (entry) CompileEntry(*entry);
}

// Takes no settings from the text and compiles with the current ones. Empty or unreadable text
// leaves no templates, so nothing is accepted.
void RuneGestureRecognizer::LoadFromJson(std::string_view jsonText, bool allowReversed) {
    _templates.clear();
    AllowReversedStrokeDirection = allowReversed;
    if (jsonText.empty()) return;
    GestureLibraryJson root;
    std::string error;
    if (!engine::JsonFromText(jsonText, root, &error)) {
        DiagLogger::Warn("Gestures", "Rune templates are unreadable: " + error);
        return;
    }
    for (const GestureTemplateEntry& entry : root.entries) CompileEntry(entry);
}

void RuneGestureRecognizer::CompileEntry(const GestureTemplateEntry& entry) {
    const SpellSlotType slot = ResolveSlot(entry.name);
    for (const GestureRecordData& gesture : entry.gestures) {
        if (gesture.strokes.empty() || gesture.strokes.front().points.size() <= 1) continue;
        _pointScratch.clear();
        for (const GesturePointData& p : gesture.strokes.front().points) _pointScratch.emplace_back(p.x, p.y);
        CompileTemplate(entry.name, slot, _pointScratch);
        // Points are compared index by index and Normalize turns a shape by its first point, so
        // the opposite drawing direction needs its own template.
        if (AllowReversedStrokeDirection) {
            std::reverse(_pointScratch.begin(), _pointScratch.end());
            CompileTemplate(entry.name, slot, _pointScratch);
        }
    }
}

void RuneGestureRecognizer::CompileTemplate(const std::string& name, SpellSlotType slot,
                                            const std::vector<engine::Vec2>& points) {
    CompiledTemplate compiled;
    compiled.Name = name;
    compiled.Slot = slot;
    Resample(points, SampleCount, compiled.Vector);
    Normalize(compiled.Vector, OrientationStyle);
    _templates.push_back(std::move(compiled));
}

// Writes exactly n evenly spaced points as x, y pairs. A line from (0,0) to (10,0) with n = 3 has
// interval 5 and gives x = 0, 5, 10. Without input points the output is zeros.
void RuneGestureRecognizer::Resample(const std::vector<engine::Vec2>& points, int n, std::vector<float>& out) {
    const size_t count = static_cast<size_t>(std::max(n, 0));
    out.assign(2 * count, 0.f);
    if (points.empty() || count == 0) return;
    size_t made = 0;
    auto put = [&](engine::Vec2 p) {
        out[2 * made] = p.x;
        out[2 * made + 1] = p.y;
        ++made;
    };
    const float length = PathLength(points);
    if (length <= Epsilon || points.size() == 1 || count == 1) {
        while (made < count) put(points.front());
        return;
    }
    const float interval = length / static_cast<float>(count - 1);
    put(points.front());
    float walked = 0.f;
    engine::Vec2 prev = points.front();
    for (size_t i = 1; i < points.size() && made < count; ++i) {
        const engine::Vec2 cur = points[i];
        const float d = (cur - prev).Length();
        // prev stays where it is, so a run of tiny steps adds up until it counts.
        if (d <= Epsilon) continue;
        // With interval 5, walked 3 and a segment of 9, samples fall 2 and 7 into the segment, and
        // the remaining 2 carry over in walked.
        if (walked + d >= interval) {
            engine::Vec2 sample = prev + (cur - prev) * ((interval - walked) / d);
            put(sample);
            float rest = (cur - sample).Length();
            while (rest >= interval && made < count) {
                sample = sample + (cur - sample) * (interval / rest);
                put(sample);
                rest = (cur - sample).Length();
            }
            walked = rest;
        } else {
            walked += d;
        }
        prev = cur;
    }
    while (made < count) put(points.back());
}

// The order matters: the angle of the first point is taken about the centroid, so centring comes
// first. A shape without extent is left unscaled instead of being divided by zero.
void RuneGestureRecognizer::Normalize(std::vector<float>& vector, int orientationStyle) {
    if (vector.size() < 2) return;
    const size_t n = vector.size() / 2;
    float cx = 0.f, cy = 0.f;
    for (size_t i = 0; i < n; ++i) {
        cx += vector[2 * i];
        cy += vector[2 * i + 1];
    }
    cx /= static_cast<float>(n);
    cy /= static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        vector[2 * i] -= cx;
        vector[2 * i + 1] -= cy;
    }

    const float indicative = std::atan2(vector[1], vector[0]);
    float rotation = -indicative;
    if (orientationStyle != 1) {
        // Snap to the nearest multiple of 45 degrees rather than to zero, so that how a rune is
        // turned on the screen still tells runes apart.
        const float step = Pi / 4.f;
        // A first point at 50 degrees rounds to one step, so the shape turns by -5 degrees to 45.
        rotation = static_cast<float>(RoundHalfEven(indicative / step)) * step - indicative;
    }
    if (std::fabs(rotation) > Epsilon) {
        const float c = std::cos(rotation), s = std::sin(rotation);
        for (size_t i = 0; i < n; ++i) {
            const float x = vector[2 * i], y = vector[2 * i + 1];
            vector[2 * i] = x * c - y * s;
            vector[2 * i + 1] = x * s + y * c;
        }
    }

    // Unit length removes the drawn size and makes the dot product of two vectors a cosine, as
    // OptimalCosineDistance expects.
    float sum = 0.f;
    for (float v : vector) sum += v * v;
    const float magnitude = std::sqrt(sum);
    if (magnitude > Epsilon)
        for (float& v : vector) v /= magnitude;
}

// Returns the angle in radians left between two unit vectors after turning one by theta, which is
// the best turn when the dot product a is positive. With a = 0.6 and b = 0.8, theta is 0.927 and
// the similarity 0.36 + 0.64 = 1, so the distance is 0.
float RuneGestureRecognizer::OptimalCosineDistance(const std::vector<float>& t, const std::vector<float>& v,
                                                   int numOrientations) {
    const size_t len = std::min(t.size(), v.size()) & ~size_t{1};
    float a = 0.f, b = 0.f;
    for (size_t i = 0; i < len; i += 2) {
        a += t[i] * v[i] + t[i + 1] * v[i + 1];
        b += t[i] * v[i + 1] - v[i] * t[i + 1];
    }
    if (std::fabs(a) <= 0.0000001f) return Pi / 2.f;
    const float theta = std::atan(b / a);
    float similarity;
    // From three orientations up, a turn of pi / numOrientations or more is not credited. With 8
    // the limit is 0.393, so a = 0.6, b = 0.8 keeps similarity 0.6.
    if (numOrientations >= 3 && std::fabs(theta) >= Pi / static_cast<float>(numOrientations))
        similarity = a;
    else
        similarity = a * std::cos(theta) + b * std::sin(theta);
    return std::acos(std::clamp(similarity, -1.f, 1.f));
}

GesturePrediction RuneGestureRecognizer::Recognize(engine::Vec2 center) {
    const GesturePrediction nothing("", SpellSlotType::None, 0.0, Pi, center.x, center.y, false);
    if (_activeStrokeTopDown.size() < 2 || _templates.empty()) return nothing;
    if (PathLength(_activeStrokeTopDown) < MinStrokeLengthPx) return nothing;

    Resample(_activeStrokeTopDown, SampleCount, _strokeScratch);
    Normalize(_strokeScratch, OrientationStyle);

    const CompiledTemplate* best = nullptr;
    double bestScore = -1.0;
    float bestDistance = Pi;
    for (const CompiledTemplate& t : _templates) {
        const float distance = OptimalCosineDistance(t.Vector, _strokeScratch, OrientationStyle);
        // A score is the inverse distance, so a threshold of 1.5 asks for less than about 0.667
        // radians. The largest double stands in for a division by zero.
        const double score = distance <= Epsilon ? std::numeric_limits<double>::max() : 1.0 / distance;
        if (score > bestScore) {
            best = &t;
            bestScore = score;
            bestDistance = distance;
        }
    }
    // A stroke closest to a template with slot None is rejected however high it scores.
    const bool accepted = bestScore > ScoreThreshold && best->Slot != SpellSlotType::None;
    return GesturePrediction(best->Name, best->Slot, bestScore, bestDistance, center.x, center.y, accepted);
}

// Middle of the bounding box, not the mean, so densely sampled parts do not pull it: x from 0.2 to
// 0.6 gives 0.4.
engine::Vec2 RuneGestureRecognizer::StrokeCenter() const {
    if (_activeStrokeNorm.empty()) return {0.5f, 0.5f};
    float minX = _activeStrokeNorm.front().x, maxX = minX;
    float minY = _activeStrokeNorm.front().y, maxY = minY;
    for (const engine::Vec2& p : _activeStrokeNorm) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {std::clamp((minX + maxX) / 2.f, 0.f, 1.f), std::clamp((minY + maxY) / 2.f, 0.f, 1.f)};
}

void RuneGestureRecognizer::StorePoint(engine::Vec2 refPxYUp) {
    _activeStrokeTopDown.push_back(InputCoordinateMapper::RefPixelsToGestureTopDown(refPxYUp));
    _activeStrokeNorm.emplace_back(refPxYUp.x / GameConfig::ViewWidth(), refPxYUp.y / GameConfig::ViewHeight());
}

// A stroke already in progress is dropped without raising OnStrokeEnded.
void RuneGestureRecognizer::BeginStroke(engine::Vec2 refPxYUp) {
    _activeStrokeTopDown.clear();
    _activeStrokeNorm.clear();
    IsRecording = true;
    StorePoint(refPxYUp);
    OnStrokeStarted.Raise(_activeStrokeNorm.back());
}

void RuneGestureRecognizer::AddStrokePoint(engine::Vec2 refPxYUp) {
    if (!IsRecording) return;
    const engine::Vec2 topDown = InputCoordinateMapper::RefPixelsToGestureTopDown(refPxYUp);
    // The distance is squared: points less than 2 pixels from the last stored one are skipped.
    if (!_activeStrokeTopDown.empty() && (topDown - _activeStrokeTopDown.back()).SqrLength() < 4.f) return;
    StorePoint(refPxYUp);
    OnStrokePointAdded.Raise(_activeStrokeNorm.back());

    const size_t count = _activeStrokeTopDown.size();
    // Each live match visits all templates, so it runs only for listeners and at 6, 8, 10 and so
    // on stored points.
    if (OnStrokeConfidenceUpdated.Count() == 0 || _templates.empty() || count < 6 || count % 2 != 0) return;
    const GesturePrediction live = Recognize(_activeStrokeNorm.back());
    float confidence = 0.f;
    // Full confidence takes 1.25 times the threshold: with 1.5 that is a score of 1.875, and a
    // score of 1.5 shows as 0.8.
    if (ScoreThreshold > 0.0001f)
        confidence = static_cast<float>(std::clamp(live.Score / (1.25 * ScoreThreshold), 0.0, 1.0));
    OnStrokeConfidenceUpdated.Raise(confidence);
}

GesturePrediction RuneGestureRecognizer::EndStroke(engine::Vec2 refPxYUp) {
    if (!IsRecording) return GesturePrediction("", SpellSlotType::None, 0.0, 0.f, 0.f, 0.f, false);
    // Must come before IsRecording is cleared, or AddStrokePoint would ignore the final point.
    AddStrokePoint(refPxYUp);
    IsRecording = false;
    const GesturePrediction prediction = Recognize(StrokeCenter());
    OnStrokeEnded.Raise(prediction.Accepted);
    if (prediction.Accepted)
        OnRuneRecognized.Raise(prediction);
    else
        OnRuneRejected.Raise(prediction);
    return prediction;
}

// Raises OnStrokeEnded(false) alone; neither OnRuneRecognized nor OnRuneRejected follows.
void RuneGestureRecognizer::CancelStroke() {
    if (!IsRecording) return;
    _activeStrokeTopDown.clear();
    _activeStrokeNorm.clear();
    IsRecording = false;
    OnStrokeEnded.Raise(false);
}

}  // namespace gv
