#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/render/Shader.h"

namespace engine::test {
namespace {

// The game's shaders: each must compile here and accept the properties its users set.
TEST(ProjectShadersTest, EveryShaderCompilesAndDeclaresItsProperties) {
    if (SharedDevice() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
    Shader::ResetLibraryForTests();
    const std::vector<std::pair<std::string, std::vector<std::string>>> shaders = {
        {"Glintvane/2D/Sprite2D_CombatLit",
         {"_MainTex", "_HitFlashAmount", "_HitFlashColor", "_FrostTint", "_BurnEmissive", "_DissolveAmount",
          "_DissolveEdgeColor", "_DamageCrack", "_RimColor", "_RimStrength"}},
        {"Glintvane/2D/Sprite2D_Dissolve", {"_MainTex", "_Color", "_DissolveAmount", "_DissolveEdgeColor"}},
        {"Glintvane/2D/EnergyString", {"_SchoolColor", "_CoreColor", "_ManaRatio", "_TensionAmount", "_PulsePhase", "_Alpha"}},
        {"Glintvane/2D/ArcaneRuneCircle",
         {"_InnerColor", "_OuterColor", "_SpinSpeed", "_ExpandProgress", "_DualMix", "_Alpha", "_RingDensity"}},
        {"Glintvane/2D/HexIceShield", {"_ShieldColor", "_HexScale", "_ImpactPulse", "_Alpha"}},
        {"Glintvane/2D/ChaosRiftVortex", {"_CoreColor", "_RimColor", "_SwirlSpeed", "_SpawnPulse", "_DamageGlitch"}},
        {"Glintvane/2D/BiomeLiquid", {"_LiquidMode", "_MaskTex", "_NoiseTex", "_UseMaskTex", "_TilePhase"}},
        {"Glintvane/2D/VolcanicLavaFissure", {"_MaskTex", "_NoiseTex", "_UseMaskTex", "_TilePhase"}},
        {"Glintvane/2D/OasisWaterPool",
         {"_DeepColor", "_ShallowColor", "_AccentColor", "_MaskTex", "_NoiseTex", "_UseMaskTex", "_TilePhase"}},
        {"Glintvane/2D/SkyScribeTrail", {"_TrailColor", "_CoreColor", "_MatchConfidence", "_FizzleAmount", "_Alpha"}},
    };
    EngineLogCapture log;
    for (const auto& [name, properties] : shaders) {
        SCOPED_TRACE(name);
        auto shader = Shader::Find(name);
        ASSERT_TRUE(shader) << "missing file";
        EXPECT_TRUE(shader->IsSupported());
        for (const auto& p : properties) EXPECT_TRUE(shader->HasProperty(p)) << p;
    }
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    // Nothing in the folder is left untested; Common holds only pieces the shaders include.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GLV_RESOURCES_DIR "/Shaders"))
        files += entry.path().extension() == ".glsl" && entry.path().parent_path().filename() != "Common" ? 1 : 0;
    EXPECT_EQ(files, static_cast<int>(shaders.size()));
}

}  // namespace
}  // namespace engine::test
