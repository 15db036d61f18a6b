/*
 * Declares the bar as a component driven by calls that set its state and by StepTick, which
 * advances and shows it. The constants fix the layout in world units and the timing in ticks, and
 * other effects aim at the same sword positions. Settings are read mostly during setup and
 * placement, and the getters expose the running state without changing it.
 */
#pragma once
// The magic field at the bottom of the battle view: two pylon swords at x 96 and 384 with the
// energy string between them (or, with the string switched off, a flat school-coloured beam with
// one bouncing spark per point of mana). A fresh battle slides the swords apart from the centre and
// ignites them; a resumed battle starts with them standing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace gv {

class GlintvaneStringVFX;

class MagicFieldParticleBar : public engine::Component {
public:
    // The numbers matter: they are passed to the string as plain ints, and SetSchool(int) casts 2
    // and 3 straight to this type.
    enum class SchoolVisual : int { Fire = 1, Ice = 2, Death = 3 };

    static constexpr float EndLeftX = 96.f;
    static constexpr float EndRightX = 384.f;
    static constexpr float SwordY = 100.f;
    // Both swords start 24 from the centre at 240 and travel 120 outwards, so one step size serves
    // both sides.
    static constexpr float StartLeftX = 216.f;
    static constexpr float StartRightX = 264.f;
    static constexpr float SwordWidth = 64.5f;
    static constexpr float SwordHeight = 129.f;
    static constexpr float BeamCenterX = 240.f;
    static constexpr float BeamCenterY = 91.f;
    // Equals the distance between the resting swords, 384 - 96.
    static constexpr float BeamWidth = 288.f;
    static constexpr float BeamHeight = 90.f;
    static constexpr float ParticleMarginX = 36.f;
    static constexpr float ParticleSize = 16.f;
    // 120 units in 35 ticks makes about 3.43 per tick.
    static constexpr int SlideTicks = 35;
    static constexpr int IgnitionTicksPerFrame = 5;
    static constexpr int IgnitionFinalFrame = 7;
    // Upper limit for sparks and thus for the mesh, 4096 vertices at four per spark.
    static constexpr int MaxCapacity = 1024;

    // Settings (template values).
    engine::Ref<engine::SpriteRenderer> leftSwordRenderer;
    engine::Ref<engine::SpriteRenderer> rightSwordRenderer;
    engine::Ref<engine::SpriteRenderer> beamRenderer;
    engine::Ref<engine::MeshRenderer> particleMeshDrawer;  // holder and drawer of the spark mesh
    // Read once in EnsureSetup, so it must be set before that; left empty, the bar creates a
    // material of its own.
    std::shared_ptr<engine::Material> additiveMaterial;
    // May stay empty: PrepareString then looks among the children and creates the string if there
    // is none.
    engine::Ref<GlintvaneStringVFX> slingStringVfx;
    bool useShaderSlingString = true;
    // Indexed by the sword frame, clamped to the list. Ice and Death use a single sprite instead.
    std::vector<std::shared_ptr<engine::Sprite>> fireSwordFrames;
    std::shared_ptr<engine::Sprite> fireBeamSprite;
    std::shared_ptr<engine::Texture> fireParticleTexture;
    std::shared_ptr<engine::Sprite> iceSwordSprite;
    std::shared_ptr<engine::Sprite> iceBeamSprite;
    std::shared_ptr<engine::Texture> iceParticleTexture;
    std::shared_ptr<engine::Sprite> deathSwordSprite;
    std::shared_ptr<engine::Sprite> deathBeamSprite;
    std::shared_ptr<engine::Texture> deathParticleTexture;
    std::string sortingLayerName = "Effects";
    // Used for the beam; the sparks take this order plus 1 and the swords plus 2.
    int baseSortingOrder = 0;
    // Turn off when another owner calls StepTick, or the bar advances twice per tick.
    bool autoStepInFixedStep = true;

    // Numeric rules.
    static int SlideFrame(float leftX);
    static float SwordScale(engine::Vec2 spriteSize, float pulse);
    static engine::Vec2 GetNearestSwordHilt(float worldX);

    void Initialize(int maxMana, int initialMana, int school, bool skipIntro);
    void ConfigureMaxMana(int maxMana);
    void SetMana(int availableMana);
    void SetSchool(SchoolVisual school);
    void SetSchool(int schoolId);
    void TriggerPylonPulse(bool isRightSide);
    void StepTick();
    void SetAutoStep(bool enabled);
    void SkipIntro();

    bool IsInIntro() const { return _inIntro; }
    int AvailableMana() const { return _availableMana; }
    int MaxMana() const { return _maxMana; }
    SchoolVisual ActiveSchool() const { return _school; }
    GlintvaneStringVFX* SlingStringVfx() const { return slingStringVfx.Get(); }
    float LeftSwordX() const { return _leftX; }
    float RightSwordX() const { return _rightX; }
    int SwordFrame() const { return _swordFrame; }
    // Returns the extra swell, 0 to 0.16, not the whole scale factor.
    float PulseScale(bool right) const { return right ? _rightPulse : _leftPulse; }
    int DrawnCount() const { return _drawnCount; }
    // The index must lie in 0 to MaxMana() - 1; from AvailableMana() on, the entries belong to
    // sparks not shown.
    engine::Vec2 SparkPosition(int index) const;
    float SparkSpeed(int index) const { return _sparkSpeed[static_cast<size_t>(index)]; }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void EnsureSetup();
    void PrepareString();
    void SeedSparks(int from, int to);
    void ApplySchoolLook();
    void ApplyPlacement();
    void PlaceSword(engine::SpriteRenderer* renderer, float x, float pulse, bool mirrored);
    void RebuildSparkMesh();
    void UpdateString();
    bool StringInUse() const;

    bool _setupDone = false;
    std::shared_ptr<engine::Mesh> _sparkMesh;
    // Set only when the bar made the material itself, which is how OnDestroy knows what to take
    // off the drawer.
    std::shared_ptr<engine::Material> _runtimeMaterial;
    engine::MaterialPropertyBlock _sparkBlock;
    // The three spark arrays run in parallel and always hold _maxMana entries; only the first
    // _availableMana are live.
    std::vector<float> _sparkX;
    std::vector<float> _sparkY;
    std::vector<float> _sparkSpeed;
    int _maxMana = 0;
    int _availableMana = 0;
    // Copy of the mana taken at the start of a tick, so it can trail _availableMana until the next
    // one.
    int _drawnCount = 0;
    float _leftX = StartLeftX;
    float _rightX = StartRightX;
    float _slideStep = 120.f / SlideTicks;
    bool _inIntro = true;
    int _swordFrame = 4;
    // Ticks spent on the current frame once the swords have stopped sliding.
    int _frameTicks = 0;
    SchoolVisual _school = SchoolVisual::Fire;
    float _leftPulse = 0.f;
    float _rightPulse = 0.f;
};

}  // namespace gv
