#pragma once
// Single-stroke rune matcher: the stroke is resampled to a fixed number of equidistant points,
// centred, snapped to a canonical orientation and scaled to unit length, then compared with each
// compiled template by the closed-form optimal cosine distance. Only the templates named "ulti1",
// "ulti2" and "ulti3" can cast; other names catch shapes that must not.
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/core/MathTypes.h"
#include "input/GesturePrediction.h"
#include "engine/core/Multicast.h"

namespace gv {

class GestureLibrarySO;
struct GestureTemplateEntry;

class RuneGestureRecognizer {
public:
    static constexpr int DefaultSampleSize = 16;
    static constexpr int DefaultOrientationStyle = 2;
    static constexpr int DefaultSequenceType = 2;

    struct CompiledTemplate {
        std::string Name;
        SpellSlotType Slot = SpellSlotType::None;
        std::vector<float> Vector;  // x0, y0, x1, y1, ... already normalised
    };

    RuneGestureRecognizer();

    float ScoreThreshold = 1.5f;
    int SampleCount = DefaultSampleSize;
    int OrientationStyle = DefaultOrientationStyle;
    float MinStrokeLengthPx = 32.f;
    bool AllowReversedStrokeDirection = false;
    bool IsRecording = false;

    engine::Multicast<engine::Vec2> OnStrokeStarted;
    engine::Multicast<engine::Vec2> OnStrokePointAdded;
    engine::Multicast<float> OnStrokeConfidenceUpdated;
    engine::Multicast<bool> OnStrokeEnded;
    engine::Multicast<const GesturePrediction&> OnRuneRecognized;
    engine::Multicast<const GesturePrediction&> OnRuneRejected;

    int TemplateCount() const { return static_cast<int>(_templates.size()); }
    const std::vector<CompiledTemplate>& Templates() const { return _templates; }

    static SpellSlotType ResolveSlot(std::string_view templateName);

    void LoadFromLibrary(const GestureLibrarySO* library, bool allowReversed);
    void LoadFromJson(std::string_view jsonText, bool allowReversed);

    void BeginStroke(engine::Vec2 refPxYUp);
    void AddStrokePoint(engine::Vec2 refPxYUp);
    GesturePrediction EndStroke(engine::Vec2 refPxYUp);
    void CancelStroke();

    // The points being matched (y down from the top of the view) and their normalised form.
    const std::vector<engine::Vec2>& ActiveStrokeTopDown() const { return _activeStrokeTopDown; }
    const std::vector<engine::Vec2>& ActiveStrokeNorm() const { return _activeStrokeNorm; }

    // The matching steps, exposed for tools and tests that check the shipped templates.
    static void Resample(const std::vector<engine::Vec2>& points, int n, std::vector<float>& out);
    static void Normalize(std::vector<float>& vector, int orientationStyle);
    static float OptimalCosineDistance(const std::vector<float>& templateVector, const std::vector<float>& strokeVector,
                                       int numOrientations);

private:
    void CompileEntry(const GestureTemplateEntry& entry);
    void CompileTemplate(const std::string& name, SpellSlotType slot, const std::vector<engine::Vec2>& points);
    GesturePrediction Recognize(engine::Vec2 center);
    engine::Vec2 StrokeCenter() const;
    void StorePoint(engine::Vec2 refPxYUp);

    std::vector<CompiledTemplate> _templates;
    std::vector<engine::Vec2> _activeStrokeTopDown;
    std::vector<engine::Vec2> _activeStrokeNorm;
    std::vector<float> _strokeScratch;  // reused between strokes so matching does not allocate
    std::vector<engine::Vec2> _pointScratch;
};

}  // namespace gv
