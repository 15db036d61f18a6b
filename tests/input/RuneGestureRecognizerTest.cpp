/*
 * Drives the rune recogniser from loading templates to the verdict on a finished stroke. Templates
 * come from JSON text, a hand-built library or the game's resources and are compiled into vectors
 * of resampled points. A stroke then runs through BeginStroke, AddStrokePoint and EndStroke, which
 * returns the best match with its distance and score and says whether it casts. Template points
 * are top-down while strokes go in y up, so helpers flip between the two. Large batches of
 * generated strokes measure hit and false cast rates, and small tests pin exact edges such as
 * length, threshold and rotation.
 */
#include "input/RuneGestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "RuneStrokeFactory.h"
#include "core/GameConfig.h"
#include "data/CatalogBuilder.h"
#include "data/GestureLibrarySO.h"
#include "engine/platform/Resources.h"

namespace gv {
namespace {

using engine::Vec2;
constexpr float Pi = std::numbers::pi_v<float>;

// Template text with one entry per (name, points); points are top-down like recorded samples.
std::string TemplateJson(const std::vector<std::pair<std::string, std::vector<Vec2>>>& entries) {
    // Each entry gets one gesture with a single stroke. Names go in unescaped, so they must hold
    // no quotes or backslashes.
    std::ostringstream out;
    out << "{\"version\":1,\"entries\":[";
    for (size_t e = 0; e < entries.size(); ++e) {
        out << (e ? "," : "") << "{\"name\":\"" << entries[e].first << "\",\"gestures\":[{\"id\":" << e
            << ",\"strokes\":[{\"points\":[";
        const auto& pts = entries[e].second;
        for (size_t i = 0; i < pts.size(); ++i)
            out << (i ? "," : "") << "{\"x\":" << pts[i].x << ",\"y\":" << pts[i].y << ",\"timestamp\":" << i << "}";
        out << "]}]}]}";
    }
    out << "]}";
    return out.str();
}

// The shipped runes, loaded the way a battle loads them: from the catalog the bootstrap builds.
void LoadShippedLibrary(RuneGestureRecognizer& recognizer) {
    // The root is needed only while the catalog is built and is put back straight after, so that
    // it does not leak into later tests.
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    const auto library = CatalogBuilder::BuildGestureLibrary();
    engine::Resources::SetRoot("");
    // With false no reversed copies are compiled, so the library's own templates must cover both
    // drawing directions.
    recognizer.LoadFromLibrary(library.get(), false);
}

// Feeds a stroke given in y-up reference pixels; returns the verdict.
GesturePrediction Draw(RuneGestureRecognizer& r, const std::vector<Vec2>& refPxYUp) {
    // The first point opens the stroke and the last goes to EndStroke, so the loop feeds only
    // those between. At least one point is required, because front and back are read unchecked; a
    // lone point both opens and closes the stroke.
    r.BeginStroke(refPxYUp.front());
    for (size_t i = 1; i + 1 < refPxYUp.size(); ++i) r.AddStrokePoint(refPxYUp[i]);
    return r.EndStroke(refPxYUp.back());
}

GesturePrediction Draw(RuneGestureRecognizer& r, const std::vector<test::TimedPoint>& stroke) {
    std::vector<Vec2> pts;
    for (const auto& p : stroke) pts.push_back(p.Pos);
    return Draw(r, pts);
}

// The same top-down template points placed on the view at another offset and scale, y up.
std::vector<Vec2> Place(const std::vector<Vec2>& topDown, Vec2 offset, float scale) {
    std::vector<Vec2> out;
    // Scale and offset are applied top-down, then y is flipped in an 800 high view. The point
    // (100, 60) at offset (50, 50) and scale 1.5 lands on x 200 and y 800 - 140 = 660.
    for (const Vec2& p : topDown) out.emplace_back(offset.x + p.x * scale, 800.f - (offset.y + p.y * scale));
    return out;
}

// Turns about the origin, so a shape that should turn in place must be centred there first.
std::vector<Vec2> Rotate(const std::vector<Vec2>& pts, float radians) {
    std::vector<Vec2> out;
    const float c = std::cos(radians), s = std::sin(radians);
    for (const Vec2& p : pts) out.emplace_back(p.x * c - p.y * s, p.x * s + p.y * c);
    return out;
}

// The legs are 100, 60, 60 and 60 long, so the path drawn from its other end is a different shape.
// The reversed copy test depends on that.
const std::vector<Vec2> Hook = {{0, 0}, {100, 0}, {100, 60}, {40, 60}, {40, 120}};

class RuneGestureRecognizerTest : public ::testing::Test {
protected:
    // The view size is global state that Init can change, and the normalised points expected below
    // count on 480 x 800.
    void SetUp() override { GameConfig::ResetForTests(); }
    RuneGestureRecognizer recognizer;
};

// One way of drawing a rune: where it starts and which way it goes.
struct RuneWay {
    std::string what;
    // A function rather than a fixed point list, so that a new outline is made for each stroke.
    std::function<std::vector<Vec2>(test::RuneStrokeFactory&)> outline;
};

std::vector<RuneWay> CircleWays() {
    std::vector<RuneWay> ways;
    for (int sector = 0; sector < 8; ++sector) {
        for (int direction : {1, -1}) {
            ways.push_back({"circle from " + std::to_string(sector * 45) + (direction > 0 ? " deg anticlockwise" : " deg clockwise"),
                            [=](test::RuneStrokeFactory& hand) {
                                // Sectors are 45 degrees apart and the start varies by 22.5 either
                                // way, so the eight together leave no gap: sector 1 covers 22.5 to
                                // 67.5. Sector and direction are captured by value because the
                                // lambda runs after these loops have ended.
                                const float start = (sector * 45.f + hand.Uniform(-22.5f, 22.5f)) * Pi / 180.f;
                                return hand.Circle(start, direction);
                            }});
        }
    }
    return ways;
}

std::vector<RuneWay> ChevronWays() {
    return {{"chevron from the left", [](test::RuneStrokeFactory& hand) { return hand.Chevron(true); }},
            {"chevron from the right", [](test::RuneStrokeFactory& hand) { return hand.Chevron(false); }}};
}

std::vector<RuneWay> InfinityWays() {
    std::vector<RuneWay> ways;
    for (bool right : {true, false}) {
        for (bool up : {true, false}) {
            for (bool crossing : {true, false}) {
                ways.push_back({std::string("infinity into the ") + (right ? "right" : "left") + " loop going " + (up ? "up" : "down") +
                                    (crossing ? " from the crossing" : " from its far end"),
                                [=](test::RuneStrokeFactory& hand) { return hand.Infinity(right, up, crossing); }});
            }
        }
    }
    return ways;
}

TEST_F(RuneGestureRecognizerTest, ShippedRunesAreRecognisedHoweverTheyAreStartedAndTurned) {
    LoadShippedLibrary(recognizer);
    // Three rune names are tried below, and fewer templates could not cover them.
    ASSERT_GE(recognizer.TemplateCount(), 3);

    test::RuneStrokeFactory hand(20241);
    const struct {
        const char* name;
        SpellSlotType slot;
        std::vector<RuneWay> ways;
        int strokesPerWay;
    } runes[] = {{"ulti1", SpellSlotType::Ultimate1, CircleWays(), 40},
                 {"ulti2", SpellSlotType::Ultimate2, ChevronWays(), 200},
                 {"ulti3", SpellSlotType::Ultimate3, InfinityWays(), 60}};
    for (const auto& rune : runes) {
        int correct = 0, total = 0;
        for (const RuneWay& way : rune.ways) {
            int wayCorrect = 0;
            for (int i = 0; i < rune.strokesPerWay; ++i) {
                const GesturePrediction p = Draw(recognizer, hand.Draw(way.outline(hand)));
                // A refused stroke only counts as a miss, within the limit below. An accepted one
                // with the wrong name ends the test at once.
                if (!p.Accepted) continue;
                // A rune must never cast another rune's ultimate.
                ASSERT_EQ(p.Name, rune.name) << way.what << ", stroke " << i;
                EXPECT_EQ(p.UltimateSlot, rune.slot);
                ++wayCorrect;
            }
            // At least 97 percent in whole numbers. With 40 strokes that allows one miss: 39 * 100
            // = 3900 reaches 3880, while 38 gives 3800. Checking way by way keeps one weak way
            // from hiding in the rune's total.
            EXPECT_GE(wayCorrect * 100, 97 * rune.strokesPerWay) << way.what << ": " << wayCorrect << " of " << rune.strokesPerWay;
            correct += wayCorrect;
            total += rune.strokesPerWay;
        }
        EXPECT_GE(correct * 100, 97 * total) << rune.name << ": " << correct << " of " << total;
    }
}

TEST_F(RuneGestureRecognizerTest, ShapesThatAreNoRuneRarelyCast) {
    LoadShippedLibrary(recognizer);
    test::RuneStrokeFactory hand(777);
    const struct {
        const char* what;
        std::function<std::vector<test::TimedPoint>()> stroke;
    } shapes[] = {
        {"line", [&] { return hand.Draw(hand.Line()); }},
        {"flick", [&] { return hand.Flick(); }},
        {"tap", [&] { return hand.Tap(); }},
        {"V", [&] { return hand.Draw(hand.Vee()); }},
        {"zigzag", [&] { return hand.Draw(hand.Zigzag()); }},
        {"square", [&] { return hand.Draw(hand.Square()); }},
        {"scribble", [&] { return hand.Draw(hand.Scribble()); }},
        {"random walk", [&] { return hand.Draw(hand.RandomWalk()); }},
    };
    constexpr int Strokes = 1000;
    for (const auto& shape : shapes) {
        int cast = 0;
        std::string which;
        for (int i = 0; i < Strokes; ++i) {
            const GesturePrediction p = Draw(recognizer, shape.stroke());
            if (!p.Accepted) continue;
            ++cast;
            which += " " + p.Name;
        }
        // At most 2 percent, or 20 casts in 1000 strokes. The names gathered in which tell what
        // was cast by mistake.
        EXPECT_LE(cast * 100, 2 * Strokes) << shape.what << " cast" << which;
    }
}

TEST_F(RuneGestureRecognizerTest, StrokesShorterThanTheMinimumAreNotCompared) {
    recognizer.LoadFromJson(TemplateJson({{"ulti1", {{0, 0}, {100, 0}}}}), false);
    // Runs 31 px, from 100 to 131, and is turned away although it is as straight as the template.
    // The verdict is then an empty name, a distance of pi and a score of 0.
    GesturePrediction shortStroke = Draw(recognizer, std::vector<Vec2>{{100, 500}, {110, 500}, {131, 500}});
    EXPECT_FALSE(shortStroke.Accepted);
    EXPECT_EQ(shortStroke.Name, "");
    EXPECT_FLOAT_EQ(shortStroke.DistanceRad, Pi);
    EXPECT_EQ(shortStroke.Score, 0.0);

    // One pixel more makes 32 px, and the same line is compared and accepted.
    GesturePrediction longEnough = Draw(recognizer, std::vector<Vec2>{{100, 500}, {110, 500}, {132, 500}});
    EXPECT_TRUE(longEnough.Accepted);
    EXPECT_EQ(longEnough.UltimateSlot, SpellSlotType::Ultimate1);
}

TEST_F(RuneGestureRecognizerTest, ExactCopyAtAnyOffsetAndScaleMatches) {
    recognizer.LoadFromJson(TemplateJson({{"ulti2", Hook}}), false);
    for (const auto& [offset, scale] : std::vector<std::pair<Vec2, float>>{{{10, 10}, 0.5f}, {{200, 300}, 2.f}}) {
        const GesturePrediction p = Draw(recognizer, Place(Hook, offset, scale));
        EXPECT_TRUE(p.Accepted);
        EXPECT_EQ(p.Name, "ulti2");
        EXPECT_LT(p.DistanceRad, 0.01f);
        // The score is one over the distance, so a distance under 0.01 has to score above 100.
        EXPECT_GT(p.Score, 100.0);
    }
}

TEST_F(RuneGestureRecognizerTest, RotationIsCompensatedOnlyWithinTheOrientationBound) {
    // The first resampled point lies on the template's +x axis from the centroid, so a 30 degree
    // turn snaps to 45 degrees and leaves a 45 degree rest for the closed-form rotation.
    std::vector<Vec2> shape = {{0, 0}, {100, 0}, {100, 60}, {40, 60}, {40, 120}};
    std::vector<float> v;
    RuneGestureRecognizer::Resample(shape, 16, v);
    Vec2 centroid;
    // The centroid comes from the 16 resampled points and not from the five corners, because the
    // angle being set up is that of the first resampled point. v holds x and y in turns, so sample
    // i sits at 2i and 2i + 1.
    for (size_t i = 0; i < 16; ++i) centroid += Vec2(v[2 * i], v[2 * i + 1]);
    centroid = centroid / 16.f;
    const float firstAngle = std::atan2(v[1] - centroid.y, v[0] - centroid.x);
    // Centring comes first so that both rotations turn the shape about its centroid. The second
    // one then brings the first sample to angle 0.
    for (Vec2& p : shape) p -= centroid;
    shape = Rotate(shape, -firstAngle);
    const std::vector<Vec2> turned = Rotate(shape, 30.f * Pi / 180.f);

    recognizer.LoadFromJson(TemplateJson({{"ulti1", shape}}), false);
    const GesturePrediction style2 = Draw(recognizer, Place(turned, {240, 400}, 1.f));
    EXPECT_TRUE(style2.Accepted);
    EXPECT_LT(style2.DistanceRad, 0.02f);

    recognizer.OrientationStyle = 8;  // rests of pi / 8 or more stay uncompensated
    recognizer.LoadFromJson(TemplateJson({{"ulti1", shape}}), false);
    const GesturePrediction style8 = Draw(recognizer, Place(turned, {240, 400}, 1.f));
    EXPECT_FALSE(style8.Accepted);
    // 45 degrees is over the 22.5 degree bound, so the rest stays in full. Turning a centred shape
    // by an angle leaves just that angle between the two vectors, here pi / 4.
    EXPECT_NEAR(style8.DistanceRad, Pi / 4.f, 0.05f);
}

TEST_F(RuneGestureRecognizerTest, BestMatchRules) {
    const std::vector<Vec2> allSame = {{5, 5}, {5, 5}, {5, 5}};
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<Vec2>>> templates;
        std::string name;
        SpellSlotType slot;
        bool accepted;
    } cases[] = {
        {"a tie goes to the first compiled", {{"ulti3", Hook}, {"ulti1", Hook}}, "ulti3", SpellSlotType::Ultimate3, true},
        {"another name never casts", {{"decoy", Hook}, {"ulti1", {{0, 0}, {0, 100}}}}, "decoy", SpellSlotType::None, false},
        {"names compare exactly", {{"ULTI1", Hook}}, "ULTI1", SpellSlotType::None, false},
    };
    // The same Hook stroke meets each template set. In the second set decoy is nearest, and the
    // verdict keeps it without falling back to ulti1. In the third only the letter case differs,
    // so the name is reported but no slot is given.
    for (const Case& c : cases) {
        recognizer.LoadFromJson(TemplateJson(c.templates), false);
        const GesturePrediction p = Draw(recognizer, Place(Hook, {50, 50}, 1.5f));
        EXPECT_EQ(p.Name, c.name) << c.what;
        EXPECT_EQ(p.UltimateSlot, c.slot) << c.what;
        EXPECT_EQ(p.Accepted, c.accepted) << c.what;
    }

    // One repeated point becomes all zeros once centred, so its dot product with a stroke is 0.
    // The distance is then acos(0) = pi / 2 and the score 2 / pi, about 0.637.
    recognizer.LoadFromJson(TemplateJson({{"ulti1", allSame}}), false);
    const GesturePrediction p = Draw(recognizer, Place(Hook, {50, 50}, 1.5f));
    EXPECT_NEAR(p.DistanceRad, Pi / 2.f, 1e-5f);
    EXPECT_NEAR(p.Score, 2.0 / Pi, 1e-5);
    EXPECT_FALSE(p.Accepted);
}

// A template of one repeated point scores 2 / pi against any stroke, which makes the
// acceptance edge and the live confidence exact.
TEST_F(RuneGestureRecognizerTest, AcceptanceIsStrictAndConfidenceIsTheScoreOverAQuarterMore) {
    recognizer.LoadFromJson(TemplateJson({{"ulti1", {{5, 5}, {5, 5}, {5, 5}}}}), false);
    const double score = Draw(recognizer, Place(Hook, {50, 50}, 1.5f)).Score;
    // One float step to each side brackets the edge. Rounding the double score to float can move
    // it up or down, so the asserts confirm that the two steps really lie on opposite sides of it.
    const float below = std::nextafter(static_cast<float>(score), 0.f);
    const float above = std::nextafter(static_cast<float>(score), 10.f);
    ASSERT_LT(below, score);
    ASSERT_GT(above, score);
    struct Case {
        float threshold;
        bool accepted;
    };
    for (const Case c : {Case{below, true}, Case{above, false}, Case{static_cast<float>(score) - 0.01f, true},
                         Case{static_cast<float>(score) + 0.01f, false}}) {
        // A new threshold takes effect on the next stroke without loading the templates again.
        recognizer.ScoreThreshold = c.threshold;
        EXPECT_EQ(Draw(recognizer, Place(Hook, {50, 50}, 1.5f)).Accepted, c.accepted) << c.threshold;
    }

    std::vector<float> confidences;
    recognizer.OnStrokeConfidenceUpdated.Subscribe([&](float c) { confidences.push_back(c); });
    struct Live {
        float threshold;
        float confidence;
    };
    // Confidence is score / (1.25 * threshold), capped at 1. For a score of 0.637 and a confidence
    // of 0.5 the threshold comes to about 1.019; a threshold of 0.1 would give about 5.1 and is
    // cut to 1.
    for (const Live l : {Live{static_cast<float>(score / 1.25 / 0.5), 0.5f}, Live{static_cast<float>(score / 1.25 / 0.8), 0.8f},
                         Live{static_cast<float>(score / 1.25), 1.f}, Live{0.1f, 1.f}}) {
        recognizer.ScoreThreshold = l.threshold;
        // One subscription serves all the cases, so values left by the case before must go.
        confidences.clear();
        recognizer.BeginStroke({100, 400});
        // Steps are about 12 px, long enough to be recorded. With the start they make seven
        // points, past the sixth, where confidence is first sent.
        for (int i = 1; i <= 6; ++i) recognizer.AddStrokePoint({100.f + 10.f * i, 400.f + 7.f * (i % 2)});
        recognizer.CancelStroke();
        // Without this, a stroke that sent no confidence would pass the loop below unchecked.
        ASSERT_FALSE(confidences.empty());
        for (float c : confidences) EXPECT_NEAR(c, l.confidence, 1e-5f) << l.threshold;
    }
}

TEST_F(RuneGestureRecognizerTest, ReversedCopiesOnlyWhenAsked) {
    std::vector<Vec2> backwards(Hook.rbegin(), Hook.rend());
    const std::string json = TemplateJson({{"ulti1", Hook}, {"ulti2", {{0, 0}, {50, 80}, {100, 0}}}});

    recognizer.LoadFromJson(json, false);
    EXPECT_EQ(recognizer.TemplateCount(), 2);
    EXPECT_FALSE(Draw(recognizer, Place(backwards, {60, 60}, 1.f)).Accepted);

    recognizer.LoadFromJson(json, true);
    // The order is ulti1, its copy, ulti2, its copy. A copy keeps its original's name, so the
    // backwards stroke still casts ulti1.
    ASSERT_EQ(recognizer.TemplateCount(), 4);
    // Each reversed copy follows its original.
    EXPECT_EQ(recognizer.Templates()[1].Name, "ulti1");
    EXPECT_EQ(recognizer.Templates()[2].Name, "ulti2");
    const GesturePrediction p = Draw(recognizer, Place(backwards, {60, 60}, 1.f));
    EXPECT_TRUE(p.Accepted);
    EXPECT_EQ(p.Name, "ulti1");
}

TEST_F(RuneGestureRecognizerTest, StrokeRecordingAndEvents) {
    recognizer.LoadFromJson(TemplateJson({{"ulti1", Hook}}), false);
    std::vector<std::string> log;
    std::vector<size_t> confidenceAt;
    recognizer.OnStrokeStarted.Subscribe([&](Vec2) { log.push_back("started"); });
    recognizer.OnStrokePointAdded.Subscribe([&](Vec2) { log.push_back("point"); });
    recognizer.OnStrokeConfidenceUpdated.Subscribe([&](float c) {
        EXPECT_GE(c, 0.f);
        EXPECT_LE(c, 1.f);
        // The point count at the time of the event shows how often updates are sent.
        confidenceAt.push_back(recognizer.ActiveStrokeTopDown().size());
    });
    recognizer.OnStrokeEnded.Subscribe([&](bool accepted) { log.push_back(accepted ? "ended+" : "ended-"); });
    recognizer.OnRuneRecognized.Subscribe([&](const GesturePrediction&) { log.push_back("recognized"); });
    recognizer.OnRuneRejected.Subscribe([&](const GesturePrediction&) { log.push_back("rejected"); });

    recognizer.BeginStroke({100, 400});
    recognizer.AddStrokePoint({101, 400});  // under 2 px: a resting finger adds nothing
    recognizer.AddStrokePoint({101.9f, 400});
    EXPECT_EQ(recognizer.ActiveStrokeTopDown().size(), 1u);
    for (int i = 1; i <= 10; ++i) recognizer.AddStrokePoint({100.f + 10.f * i, 400});
    // The start and ten steps make 11 points. Confidence begins at the sixth and then comes with
    // every second one.
    EXPECT_EQ(confidenceAt, (std::vector<size_t>{6, 8, 10}));
    EXPECT_EQ(recognizer.ActiveStrokeTopDown().back(), Vec2(200, 400));  // top-down copy of y 400
    EXPECT_EQ(recognizer.ActiveStrokeNorm().back(), Vec2(200.f / 480.f, 0.5f));

    log.clear();
    const GesturePrediction p = recognizer.EndStroke({200, 500});
    EXPECT_FALSE(recognizer.IsRecording);
    // The final point is recorded first, then the end is announced, and the verdict comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"point", "ended-", "rejected"}));
    // Cast centre: middle of the normalised bounding box.
    EXPECT_FLOAT_EQ(p.CenterXNorm, 150.f / 480.f);
    EXPECT_FLOAT_EQ(p.CenterYNorm, 450.f / 800.f);
    EXPECT_EQ(recognizer.ActiveStrokeTopDown().size(), 12u);  // kept until the next stroke

    log.clear();
    // With no stroke being recorded, no event is raised and an empty prediction comes back. Its
    // distance is 0, unlike the pi of a stroke that was too short, so Accepted is the value to
    // test and not the distance.
    const GesturePrediction idle = recognizer.EndStroke({0, 0});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(idle.Name, "");
    EXPECT_EQ(idle.DistanceRad, 0.f);
    EXPECT_FALSE(idle.Accepted);

    Draw(recognizer, Place(Hook, {10, 10}, 1.f));
    EXPECT_EQ(log.back(), "recognized");
    EXPECT_EQ(log[log.size() - 2], "ended+");

    log.clear();
    recognizer.CancelStroke();  // not recording: nothing
    recognizer.BeginStroke({10, 10});
    recognizer.CancelStroke();
    // Cancelling announces the end but sends no rejected event, and it clears the points that
    // EndStroke would have kept.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "ended-"}));
    EXPECT_TRUE(recognizer.ActiveStrokeTopDown().empty());
}

TEST_F(RuneGestureRecognizerTest, LoadingFromTheCatalog) {
    GestureLibrarySO library;
    // These three values are not usable as settings; the load replaces them with 1.5, 16 and 2.
    library.recognitionScoreThreshold = 0.f;
    library.temporalSampleCount = 1;
    library.orientationStyle = 0;
    GestureTemplateEntry entry;
    entry.name = "ulti3";
    GestureRecordData record;
    GestureStrokeData stroke;
    for (const Vec2& p : Hook) stroke.points.push_back({p.x, p.y, 0});
    record.strokes.push_back(stroke);
    GestureRecordData onePoint;
    GestureStrokeData single;
    single.points.push_back({1.f, 1.f, 0});
    onePoint.strokes.push_back(single);
    // Only the first record yields a template: a single point has no path, and the last record has
    // no stroke. The null and empty library entries are passed over as well.
    entry.gestures = {record, onePoint, GestureRecordData{}};
    auto empty = std::make_shared<GestureTemplateEntry>();
    empty->name = "empty";
    library.entries = {nullptr, empty, std::make_shared<GestureTemplateEntry>(entry)};

    // Set beforehand to show that the load puts 1.5 in place and does not keep the earlier value.
    recognizer.ScoreThreshold = 9.f;
    recognizer.LoadFromLibrary(&library, false);
    EXPECT_EQ(recognizer.TemplateCount(), 1);  // the one record with a usable stroke
    EXPECT_FLOAT_EQ(recognizer.ScoreThreshold, 1.5f);
    EXPECT_EQ(recognizer.SampleCount, 16);
    EXPECT_EQ(recognizer.OrientationStyle, 2);
    // 16 samples with two floats each.
    EXPECT_EQ(recognizer.Templates()[0].Vector.size(), 32u);
    EXPECT_TRUE(Draw(recognizer, Place(Hook, {0, 0}, 1.f)).Accepted);

    library.recognitionScoreThreshold = 3.f;
    library.temporalSampleCount = 32;
    // 1 is kept as given, so the 2 above is a fallback and not a lower limit.
    library.orientationStyle = 1;
    recognizer.LoadFromLibrary(&library, false);
    EXPECT_FLOAT_EQ(recognizer.ScoreThreshold, 3.f);
    EXPECT_EQ(recognizer.Templates()[0].Vector.size(), 64u);
    EXPECT_EQ(recognizer.OrientationStyle, 1);

    // A null library empties the templates and still sets the reversed flag, but the threshold of
    // 3 from the previous load stays.
    recognizer.LoadFromLibrary(nullptr, true);
    EXPECT_EQ(recognizer.TemplateCount(), 0);
    EXPECT_FLOAT_EQ(recognizer.ScoreThreshold, 3.f);
    EXPECT_TRUE(recognizer.AllowReversedStrokeDirection);
    EXPECT_FALSE(Draw(recognizer, Place(Hook, {0, 0}, 1.f)).Accepted);
}

TEST_F(RuneGestureRecognizerTest, BrokenOrEmptyTemplateTextLeavesNoTemplates) {
    // Must exist before the loads, as it counts the warnings they write.
    test::LogCapture logs;
    for (const char* text : {"", "{\"version\":1}", "{\"entries\":null}", "{\"entries\":[{\"name\":\"ulti1\"}]}",
                             "{not json", "{\"entries\":\"abc\"}"}) {
        // A good template goes in first, so a count of 0 afterwards proves that the old one was
        // dropped.
        recognizer.LoadFromJson(TemplateJson({{"ulti1", Hook}}), false);
        ASSERT_EQ(recognizer.TemplateCount(), 1);
        recognizer.LoadFromJson(text, false);
        EXPECT_EQ(recognizer.TemplateCount(), 0) << text;
    }
    // Six texts give just two warnings; the other four count as having no templates, not as
    // broken.
    EXPECT_EQ(logs.Warnings("Rune templates"), 2);
}

TEST(RuneGestureResampling, EquidistantSamplesAlongThePath) {
    std::vector<float> out;
    // An L of length 20 sampled at 5 points: every 5 px, the corner included.
    RuneGestureRecognizer::Resample({{0, 0}, {10, 0}, {10, 10}}, 5, out);
    const std::vector<float> expected = {0, 0, 5, 0, 10, 0, 10, 5, 10, 10};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-4f) << i;

    // Repeated points add no length; a path without length is its first point everywhere.
    RuneGestureRecognizer::Resample({{3, 4}, {3, 4}, {3, 4}}, 3, out);
    EXPECT_EQ(out, (std::vector<float>{3, 4, 3, 4, 3, 4}));
    // Even without points the output has its full size, two zeros per sample, and what out held
    // before is replaced.
    RuneGestureRecognizer::Resample({}, 2, out);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace gv
