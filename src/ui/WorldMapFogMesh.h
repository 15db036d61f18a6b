#pragma once
// Covers the locked territories of the world map with a drifting star mist: one mesh
// of coloured, textured triangles built from the territory polygons (fanned from a
// centre that sees every edge, else ear-clipped with each ear split round its own
// centre), a feather skirt that fades out around each polygon, and short-lived
// dispersion rings when a territory unlocks. Coordinates are map pixels; the fog's
// object sits at the map origin with unit scale.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace gv {

class WorldMapFogMesh : public engine::Component {
public:
    static constexpr float DefaultFogTileSize = 256.f;
    static constexpr float CenterAlpha = 1.f;
    static constexpr float EdgeAlpha = 0.4f;
    static constexpr engine::Color StarMistCenterTint{0.24f, 0.17f, 0.46f, 1.f};
    static constexpr engine::Color StarMistEdgeTint{0.5f, 0.38f, 0.78f, 0.4f};
    static constexpr engine::Color FeatherInnerTint{0.46f, 0.34f, 0.76f, 0.34f};
    static constexpr engine::Color FeatherOuterTint{0.58f, 0.45f, 0.88f, 0.f};
    static constexpr float RingDuration = 1.05f;
    static constexpr float RingMaxScale = 5.2f;
    static constexpr float RingStartScale = 0.4f;

    using Polygon = std::vector<engine::Vec2>;

    struct DispersionRing {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::SpriteRenderer> Renderer;
        float Elapsed = 0.f;
        float Duration = RingDuration;
        float MaxScale = RingMaxScale;
    };

    // Lists a mesh is built into.
    struct MeshLists {
        std::vector<engine::Vec3> vertices;
        std::vector<engine::Vec2> uvs;
        std::vector<engine::Color> colors;
        std::vector<int> triangles;
        void Clear() { vertices.clear(), uvs.clear(), colors.clear(), triangles.clear(); }
    };

    std::shared_ptr<engine::Texture> fogTileTexture;
    float fogTileSize = DefaultFogTileSize;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 10;
    float featherWidthPx = 38.f;
    engine::Vec2 starMistDriftSpeed{0.018f, 0.011f};

    // Polygon routines (public for the tests and the map tools).
    static float Cross2D(engine::Vec2 a, engine::Vec2 b) { return a.x * b.y - a.y * b.x; }
    static void BuildCleanCcwPolygon(const Polygon& points, Polygon& polygon);
    static bool IsStrictStarCenter(const Polygon& polygon, engine::Vec2 p);
    static bool TryComputeStarKernelCenter(const Polygon& polygon, engine::Vec2& kernelCenter);
    static void EarClipTriangulateCcw(const Polygon& polygon, std::vector<int>& indices);
    static bool PointInTriangleCcw(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c);
    static void AppendFeatherSkirt(const Polygon& polygon, engine::Vec2 centre, float width, float tileW, float tileH,
                                   MeshLists& lists);
    // A ring's scale and colour at a share a of its time.
    static float RingScaleAt(float a);
    static engine::Color RingColorAt(float a);

    void SetFogTexture(std::shared_ptr<engine::Texture> texture);
    void Rebuild(const std::vector<Polygon>& polygons);
    void PlayUnlockDispersion(engine::Vec2 mapPoint);
    void UpdateDispersions(float dt);
    void EnsureComponents();

    const std::shared_ptr<engine::Mesh>& FogMesh() const { return _fogMesh; }
    const std::shared_ptr<engine::Mesh>& SkirtMesh() const { return _skirtMesh; }
    const std::shared_ptr<engine::Material>& FogMaterial() const { return _material; }
    const std::vector<DispersionRing>& ActiveDispersions() const { return _activeDispersions; }
    engine::Vec2 MainTextureOffset() const { return _textureOffset; }

    void Awake() override { EnsureComponents(); }
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureFeatherSkirtComponents();
    void AppendPolygon(const Polygon& points, float tileW, float tileH, bool withSkirt);
    void CommitLists(MeshLists& lists, engine::Mesh& mesh, std::vector<engine::Vec2>& baseUvs);
    void ApplyDrift(engine::Mesh* mesh, const std::vector<engine::Vec2>& baseUvs);

    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::MeshRenderer> _skirtRenderer;
    std::shared_ptr<engine::Mesh> _fogMesh;
    std::shared_ptr<engine::Mesh> _skirtMesh;
    std::shared_ptr<engine::Material> _material;
    std::vector<DispersionRing> _activeDispersions;
    // Reused between rebuilds.
    MeshLists _fog, _skirt;
    Polygon _work;
    std::vector<int> _ears;
    std::vector<engine::Vec2> _fogBaseUvs, _skirtBaseUvs;
    engine::Vec2 _textureOffset{};
};

}  // namespace gv
