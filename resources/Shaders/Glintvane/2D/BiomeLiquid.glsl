// Biome liquid surface: lava (mode 0) or water (mode 1) flowing under a mask.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
uniform float _LiquidMode; // = 0
uniform vec4 _DeepColor; // = 0.35 0.05 0.02 1
uniform vec4 _ShallowColor; // = 0.9 0.3 0.05 1
uniform vec4 _AccentColor; // = 1 0.8 0.3 1
#endif
#include "Common/LiquidSurface.glsl"
