#pragma once
// Lightning bolts as jagged, branching paths built by recursive midpoint displacement, fresh for
// every bolt, drawn as additive quads: a dense row of soft glow sprites along the path, or one
// stretched quad per segment when the texture is a wide strip. A bolt lives 16 ticks and fades; a
// double bolt lights a second path halfway through so the strike flickers. A chain hops along
// waypoints, one hop every 4 ticks. Segments and bolt records are pooled per effect.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "vfx/VfxMeshUtility.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace gv {

struct BoltSegment {
    float Sx = 0.f, Sy = 0.f, Ex = 0.f, Ey = 0.f;
    float Length = 0.f;
    BoltSegment* Next = nullptr;
    BoltSegment* Branch = nullptr;
    void Init(float sx, float sy, float ex, float ey);
};

struct ActiveBoltInstance {
    engine::Vec2 Start{}, End{};
    bool IsSingle = true;
    int Tick = 0;
    float Alpha1 = 0.f, Alpha2 = 0.f;
    std::vector<engine::Vec2> Points1, Points2;
    std::vector<std::array<float, 4>> Segments1, Segments2;
    bool IsFinished() const { return Tick > 15; }
};

class FractalChainLightningVFX : public engine::Component {
public:
    enum class LightType : int { Orb = 0, Death = 1 };
    using NextHit = std::function<void(int hopIndex)>;
    using Completed = std::function<void(FractalChainLightningVFX*)>;

    static constexpr float DistanceForMaxDivide = 750.f;
    static constexpr int MaxDivideCount = 5;
    static constexpr float SplitBranchChance = 0.5f;
    static constexpr float SplitLengthModifier = 0.7f;
    static constexpr float BranchRotateMaxRad = 0.34906584f;  // 20 degrees
    static constexpr float PointDistance = 10.f;
    static constexpr float PointQuadSize = 64.f;
    static constexpr int BoltLifeTicks = 16;
    static constexpr int Bolt2SpawnTick = 8;
    static constexpr int ChainDelayTicks = 4;
    static constexpr int MaxPointQuads = 2048;

    // Settings (template values).
    std::shared_ptr<engine::Material> additiveMaterial;
    std::shared_ptr<engine::Texture> orbLightningTexture;
    std::shared_ptr<engine::Texture> deathLightningTexture;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 22;
    bool autoStepInFixedStep = true;
    bool destroyOnComplete = false;

    // Numeric rules.
    static int DividePasses(float length, bool orientedMode);
    static bool UsesOrientedSegments(int texWidth, int texHeight);
    static float SegmentAspect(int texWidth, int texHeight);
    static float OrientedHalfHeight(float length, float aspect);
    static engine::Color BoltColor(LightType type, bool orientedMode, float alpha);

    void PlayBolt(engine::Vec2 startWorld, engine::Vec2 endWorld, bool isSingle, LightType type,
                  Completed onComplete = nullptr, std::shared_ptr<engine::Texture> overrideTexture = nullptr);
    void PlayChain(const std::vector<engine::Vec2>& waypointsWorld, LightType type, NextHit onNextHit = nullptr,
                   Completed onComplete = nullptr, std::shared_ptr<engine::Texture> overrideTexture = nullptr);
    bool StepTick();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    // Builds one path into the outputs (points in point mode, segments in oriented mode).
    void GenerateFractalPoints(engine::Vec2 start, engine::Vec2 end, std::vector<engine::Vec2>& points,
                               std::vector<std::array<float, 4>>* segments);

    bool IsActive() const { return _isActive; }
    bool UsesOrientedSegments() const { return _useOrientedSegments; }
    float SegmentTextureAspect() const { return _segmentTextureAspect; }
    int ActiveBoltCount() const { return static_cast<int>(_activeBolts.size()); }
    const ActiveBoltInstance& Bolt(int i) const { return *_activeBolts[static_cast<size_t>(i)]; }
    int DrawnQuadCount() const { return _drawnQuads; }
    // Segments made while building the last path (main path and branches), and the passes run.
    int LastSegmentCount() const { return _lastSegmentCount; }
    int LastPassCount() const { return _lastPassCount; }
    engine::MeshRenderer* Renderer() const { return _rig.Renderer.Get(); }
    const engine::Mesh* Mesh() const { return _rig.Mesh.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void EnsureSetup();
    void ApplyTexture(std::shared_ptr<engine::Texture> overrideTexture);
    void TriggerLightningFlash(engine::Vec2 impact, float trauma);
    void ClearBolts();
    ActiveBoltInstance* RentBolt(engine::Vec2 start, engine::Vec2 end, bool isSingle);
    void StepBolt(ActiveBoltInstance& bolt);
    void SpawnNextChainHop();
    void RebuildMesh();
    int EmitPoints(const std::vector<engine::Vec2>& points, Color32 color, int quad);
    int EmitOrientedSegments(const std::vector<std::array<float, 4>>& segments, Color32 color, int quad);

    BoltSegment* RentSegment();
    void SplitChain(BoltSegment* seg, float d);
    void SplitSingle(BoltSegment* seg, float d);
    void SampleSegments(BoltSegment* seg, float& dist, std::vector<engine::Vec2>& points);
    void CollectSegments(BoltSegment* seg, std::vector<std::array<float, 4>>& segments);
    void RecycleChain(BoltSegment* seg);

    VfxMeshRig _rig;
    engine::MaterialPropertyBlock _block;
    std::vector<std::unique_ptr<BoltSegment>> _segmentStore;
    std::vector<BoltSegment*> _segmentPool;
    std::vector<std::unique_ptr<ActiveBoltInstance>> _boltStore;
    std::vector<ActiveBoltInstance*> _boltPool;
    std::vector<ActiveBoltInstance*> _activeBolts;
    std::vector<engine::Vec2> _chainPoints;
    bool _hasChain = false;
    int _nextChainIndex = 0;
    int _hopIndex = 0;
    int _chainTick = 0;
    LightType _lightType = LightType::Orb;
    bool _useOrientedSegments = false;
    float _segmentTextureAspect = 4.f;
    NextHit _onNextHit;
    Completed _onComplete;
    bool _isActive = false;
    int _drawnQuads = 0;
    int _lastSegmentCount = 0;
    int _lastPassCount = 0;
};

}  // namespace gv
