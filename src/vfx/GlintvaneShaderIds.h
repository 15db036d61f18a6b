/*
 * Holds two kinds of constant for code that sets up materials. The shader names and asset paths
 * are compile-time views of string literals, while the property ids are integers filled in by
 * calls to the engine during static initialisation. A typical user creates a material by shader
 * name once, then writes values into a renderer's property block by id on every refresh, as the
 * energy string does. Everything is static, so no object of the type is needed.
 */
#pragma once
// The names that tie views and effects to the game's own 2D shaders: shader names, the project's
// material asset paths, and the ids of the shader properties, looked up once so that per-renderer
// values are set without string lookups. A missing shader falls back to the default sprite shader.
#include <string_view>

#include "engine/render/Shader.h"

namespace gv {

struct GlintvaneShaderIds {
    // The views point at literals, which live as long as the program, so they can be stored or
    // passed on freely. Each text is a lookup key and has to match the shader's declared name
    // character for character.
    static constexpr std::string_view ShaderSprite2DCombatLit = "Glintvane/2D/Sprite2D_CombatLit";
    // The energy string's ribbon makes its own material from this name when no material has been
    // assigned to it.
    static constexpr std::string_view ShaderEnergyString = "Glintvane/2D/EnergyString";
    static constexpr std::string_view ShaderArcaneRuneCircle = "Glintvane/2D/ArcaneRuneCircle";
    static constexpr std::string_view ShaderHexIceShield = "Glintvane/2D/HexIceShield";
    static constexpr std::string_view ShaderChaosRiftVortex = "Glintvane/2D/ChaosRiftVortex";
    static constexpr std::string_view ShaderBiomeLiquid = "Glintvane/2D/BiomeLiquid";
    static constexpr std::string_view ShaderVolcanicLavaFissure = "Glintvane/2D/VolcanicLavaFissure";
    static constexpr std::string_view ShaderOasisWaterPool = "Glintvane/2D/OasisWaterPool";
    static constexpr std::string_view ShaderSkyScribeTrail = "Glintvane/2D/SkyScribeTrail";

    // Asset paths of the project; the running game loads materials from resources or by shader name.
    static constexpr std::string_view MatPathSprite2DCombatLit = "Assets/Game/Materials/Mat_Sprite2D_CombatLit.mat";
    // Material file names cannot be derived from the shader names: there are nine shaders and
    // eight materials, and no material is called EnergyString. Look up both constants when pairing
    // them.
    static constexpr std::string_view MatPathGlintvaneString = "Assets/Game/Materials/Mat_GlintvaneString.mat";
    static constexpr std::string_view MatPathArcaneRuneCircle = "Assets/Game/Materials/Mat_ArcaneRuneCircle.mat";
    static constexpr std::string_view MatPathHexIceShield = "Assets/Game/Materials/Mat_HexIceShield.mat";
    static constexpr std::string_view MatPathChaosRiftVortex = "Assets/Game/Materials/Mat_ChaosRiftVortex.mat";
    static constexpr std::string_view MatPathBiomeLava = "Assets/Game/Materials/Mat_BiomeLava.mat";
    static constexpr std::string_view MatPathBiomeOasisWater = "Assets/Game/Materials/Mat_BiomeOasisWater.mat";
    static constexpr std::string_view MatPathSkyScribeTrail = "Assets/Game/Materials/Mat_SkyScribeTrail.mat";
    // The one path here that is not a material: it ends in .asset and lies under Settings, so code
    // that handles the .mat paths as a group should leave it out.
    static constexpr std::string_view ProfilePathPostProcess = "Assets/Game/Settings/GlintvanePostProcessProfile.asset";

    // Property ids, in this order. Inline statics of one class initialise in declaration order.
    static inline const int MainTex = engine::Shader::PropertyToID("_MainTex");
    // Each constant is named after its property without the leading underscore. Keep that pattern
    // when adding one, and keep the string equal to the shader's spelling, since the compiler
    // cannot check it.
    static inline const int BaseMap = engine::Shader::PropertyToID("_BaseMap");
    // Inside this struct the name Color means this integer, so a colour type used here would have
    // to be written with its namespace.
    static inline const int Color = engine::Shader::PropertyToID("_Color");
    // An id stands for a name and not for one shader, so the same constant serves each shader that
    // declares a property so called.
    static inline const int Alpha = engine::Shader::PropertyToID("_Alpha");
    static inline const int HitFlashAmount = engine::Shader::PropertyToID("_HitFlashAmount");
    static inline const int HitFlashColor = engine::Shader::PropertyToID("_HitFlashColor");
    static inline const int FrostTint = engine::Shader::PropertyToID("_FrostTint");
    static inline const int FrostColor = engine::Shader::PropertyToID("_FrostColor");
    static inline const int BurnEmissive = engine::Shader::PropertyToID("_BurnEmissive");
    static inline const int BurnColor = engine::Shader::PropertyToID("_BurnColor");
    static inline const int DissolveAmount = engine::Shader::PropertyToID("_DissolveAmount");
    static inline const int DissolveEdgeColor = engine::Shader::PropertyToID("_DissolveEdgeColor");
    static inline const int DamageCrack = engine::Shader::PropertyToID("_DamageCrack");
    static inline const int RimColor = engine::Shader::PropertyToID("_RimColor");
    static inline const int RimStrength = engine::Shader::PropertyToID("_RimStrength");
    // This id and CoreColor, ManaRatio, TensionAmount, PulsePhase and Alpha are the six that
    // RefreshMaterialProperties writes for the ribbon. Renaming one of these shader properties
    // means changing its string here, while the drawing code stays as it is.
    static inline const int SchoolColor = engine::Shader::PropertyToID("_SchoolColor");
    static inline const int CoreColor = engine::Shader::PropertyToID("_CoreColor");
    static inline const int ManaRatio = engine::Shader::PropertyToID("_ManaRatio");
    static inline const int TensionAmount = engine::Shader::PropertyToID("_TensionAmount");
    static inline const int ScrollSpeed = engine::Shader::PropertyToID("_ScrollSpeed");
    static inline const int PulsePhase = engine::Shader::PropertyToID("_PulsePhase");
    static inline const int InnerColor = engine::Shader::PropertyToID("_InnerColor");
    static inline const int OuterColor = engine::Shader::PropertyToID("_OuterColor");
    static inline const int SpinSpeed = engine::Shader::PropertyToID("_SpinSpeed");
    static inline const int ExpandProgress = engine::Shader::PropertyToID("_ExpandProgress");
    static inline const int DualMix = engine::Shader::PropertyToID("_DualMix");
    static inline const int RingDensity = engine::Shader::PropertyToID("_RingDensity");
    static inline const int ShieldColor = engine::Shader::PropertyToID("_ShieldColor");
    static inline const int HexScale = engine::Shader::PropertyToID("_HexScale");
    static inline const int ImpactPulse = engine::Shader::PropertyToID("_ImpactPulse");
    static inline const int GlintSpeed = engine::Shader::PropertyToID("_GlintSpeed");
    static inline const int VoidColor = engine::Shader::PropertyToID("_VoidColor");
    static inline const int SwirlSpeed = engine::Shader::PropertyToID("_SwirlSpeed");
    static inline const int SpawnPulse = engine::Shader::PropertyToID("_SpawnPulse");
    static inline const int DamageGlitch = engine::Shader::PropertyToID("_DamageGlitch");
    static inline const int LiquidMode = engine::Shader::PropertyToID("_LiquidMode");
    static inline const int DeepColor = engine::Shader::PropertyToID("_DeepColor");
    static inline const int ShallowColor = engine::Shader::PropertyToID("_ShallowColor");
    static inline const int AccentColor = engine::Shader::PropertyToID("_AccentColor");
    static inline const int FlowSpeed = engine::Shader::PropertyToID("_FlowSpeed");
    static inline const int EmissionIntensity = engine::Shader::PropertyToID("_EmissionIntensity");
    // Being inline, these members have a single definition shared by all files that include the
    // header, so each lookup runs once per program and not once per file.
    static inline const int MaskTex = engine::Shader::PropertyToID("_MaskTex");
    static inline const int NoiseTex = engine::Shader::PropertyToID("_NoiseTex");
    static inline const int UseMaskTex = engine::Shader::PropertyToID("_UseMaskTex");
    static inline const int TilePhase = engine::Shader::PropertyToID("_TilePhase");
    static inline const int TrailColor = engine::Shader::PropertyToID("_TrailColor");
    static inline const int MatchConfidence = engine::Shader::PropertyToID("_MatchConfidence");
    static inline const int FizzleAmount = engine::Shader::PropertyToID("_FizzleAmount");
    // A new id can be added at the end without disturbing the order in which the earlier names are
    // looked up.
    static inline const int SparkDensity = engine::Shader::PropertyToID("_SparkDensity");
};

}  // namespace gv
