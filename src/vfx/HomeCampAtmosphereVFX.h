#pragma once
// Brings the painted camp behind the home screen to life with UI images laid over it: twinkling stars,
// drifting aurora veils, pulsing brazier, lantern, crystal and beacon glows, a star mosaic with a
// breathing glow and a slowly turning rune ring, rising embers and dust, and orbiting motes. Every
// image is placed by a normalised anchor over the background and animated from the unscaled clock
// alone, with nothing random, so the camp looks the same on every visit.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace gv {

struct PulseGlow {
    engine::Ref<engine::RectTransform> Rt;
    engine::Ref<engine::Image> Img;
    engine::Color BaseColor{};
    engine::Vec2 BaseUv{};
    float BaseAlpha = 0, AlphaAmp = 0, Speed = 0, Speed2 = 0, Phase = 0, ScaleAmp = 0, SwayUvX = 0, SwaySpeed = 0;
};

struct RisingParticle {
    engine::Ref<engine::RectTransform> Rt;
    engine::Ref<engine::Image> Img;
    engine::Vec2 OriginUv{}, DriftUv{};
    engine::Color StartColor{}, EndColor{};
    float CycleDuration = 1, Phase = 0, PeakAlpha = 0, WobbleAmpX = 0, WobbleFreq = 0, BaseScale = 1, EndScale = 1;
};

struct TwinkleStar {
    engine::Ref<engine::RectTransform> Rt;
    engine::Ref<engine::Image> Img;
    engine::Color BaseColor{};
    float MinAlpha = 0, MaxAlpha = 0, Speed = 0, Phase = 0, BaseScale = 1;
};

struct OrbitMote {
    engine::Ref<engine::RectTransform> Rt;
    engine::Ref<engine::Image> Img;
    engine::Vec2 CenterUv{};
    engine::Color BaseColor{};
    float RadiusX = 0, RadiusY = 0, SpeedX = 0, SpeedY = 0, Phase = 0, BaseAlpha = 0, AlphaAmp = 0;
};

// One frame's look of an animated image: where its anchors go, its colour and its uniform scale.
struct CampPose {
    engine::Vec2 Anchor;
    engine::Color Color;
    float Scale;
};

class HomeCampAtmosphereVFX : public engine::Component {
public:
    static constexpr int GlowCount = 13;
    static constexpr int RisingCount = 39;
    static constexpr int StarCount = 12;
    static constexpr int OrbitMoteCount = 13;

    static constexpr engine::Vec2 BrazierLeftUv{0.5263f, 0.3923f};
    static constexpr engine::Vec2 BrazierRightUv{0.7959f, 0.3864f};
    static constexpr engine::Vec2 LanternLeftMidUv{0.1532f, 0.3497f};
    static constexpr engine::Vec2 LanternLeftBotUv{0.1457f, 0.217f};
    static constexpr engine::Vec2 LanternRightUv{0.8639f, 0.433f};
    static constexpr engine::Vec2 StarMosaicCenterUv{0.52f, 0.2f};
    static constexpr engine::Vec2 DeskCrystalUv{0.3087f, 0.3571f};
    static constexpr engine::Vec2 CastleBeaconUv{0.4371f, 0.6034f};

    static constexpr engine::Color AuroraCyan{0.369f, 0.918f, 0.831f, 1.f};
    static constexpr engine::Color AuroraViolet{0.753f, 0.518f, 0.988f, 1.f};
    static constexpr engine::Color AuroraGold{0.996f, 0.941f, 0.541f, 1.f};
    static constexpr engine::Color EmberHot{1.f, 0.953f, 0.69f, 1.f};
    static constexpr engine::Color EmberOrange{1.f, 0.541f, 0.169f, 1.f};
    static constexpr engine::Color LanternAmber{1.f, 0.745f, 0.32f, 1.f};
    static constexpr engine::Color MosaicCyan{0.22f, 0.741f, 0.973f, 1.f};
    static constexpr engine::Color FireflyMint{0.655f, 0.953f, 0.816f, 1.f};

    void BuildAtmosphereIfNeeded();
    bool IsBuilt() const { return _built; }

    static std::shared_ptr<engine::Sprite> GetOrCreateStarSparkSprite();
    static std::shared_ptr<engine::Sprite> GetOrCreateOctagramRingSprite();
    static engine::Image* CreateAnchoredSprite(const std::string& name, engine::RectTransform* parent,
                                               engine::Vec2 anchorUv, engine::Vec2 size,
                                               std::shared_ptr<engine::Sprite> sprite, engine::Color color);
    // Per-pixel alpha of the two procedural sprites.
    static float StarSparkValue(int column, int row);
    static float OctagramRingValue(int column, int row);

    // The animation rules, for a clock t in seconds.
    static CampPose GlowPose(const PulseGlow& g, float t);
    static CampPose RisingPose(const RisingParticle& p, float t);
    static CampPose StarPose(const TwinkleStar& s, float t);
    static CampPose OrbitPose(const OrbitMote& m, float t);
    static float RuneRingRotationDegrees(float t) { return 5.5f * t; }
    static float RuneRingAlpha(float t);
    static float OuterGlowAlpha(float t);
    static float OuterGlowScale(float t);

    const std::array<PulseGlow, GlowCount>& Glows() const { return _glows; }
    const std::array<RisingParticle, RisingCount>& Rising() const { return _rising; }
    const std::array<TwinkleStar, StarCount>& Stars() const { return _stars; }
    const std::array<OrbitMote, OrbitMoteCount>& OrbitMotes() const { return _orbitMotes; }
    engine::Image* RuneRingImage() const { return _mosaicRingImg.Get(); }
    engine::Image* OuterGlowImage() const { return _mosaicOuterGlowImg.Get(); }

    // One frame of animation at clock t; Update() passes the unscaled time since start.
    void Animate(float t);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void BuildAuroraAndStars(const std::shared_ptr<engine::Sprite>& starSpark);
    void BuildStarMosaicVfx(const std::shared_ptr<engine::Sprite>& softGlow,
                            const std::shared_ptr<engine::Sprite>& runeRing);
    void BuildPointLightsAndEmbers(const std::shared_ptr<engine::Sprite>& softGlow,
                                   const std::shared_ptr<engine::Sprite>& starSpark);
    void BuildOrbitingMotes(const std::shared_ptr<engine::Sprite>& softGlow);
    PulseGlow MakeGlow(const std::string& name, engine::Vec2 uv, engine::Vec2 size,
                       const std::shared_ptr<engine::Sprite>& sprite, engine::Color color, float baseAlpha,
                       float alphaAmp, float speed, float speed2, float phase, float scaleAmp, float swayUvX,
                       float swaySpeed);
    engine::RectTransform* Root() const;

    std::array<PulseGlow, GlowCount> _glows{};
    std::array<RisingParticle, RisingCount> _rising{};
    std::array<TwinkleStar, StarCount> _stars{};
    std::array<OrbitMote, OrbitMoteCount> _orbitMotes{};
    engine::Ref<engine::RectTransform> _mosaicRingSpinRt;
    engine::Ref<engine::Image> _mosaicRingImg;
    engine::Ref<engine::RectTransform> _mosaicOuterGlowRt;
    engine::Ref<engine::Image> _mosaicOuterGlowImg;
    bool _built = false;
};

}  // namespace gv
