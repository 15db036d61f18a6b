// Oasis water terrain tiles: deep to shallow water with highlights.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
uniform float _LiquidMode; // = 1
uniform vec4 _DeepColor; // = 0.04 0.22 0.35 1
uniform vec4 _ShallowColor; // = 0.16 0.62 0.7 1
uniform vec4 _AccentColor; // = 0.85 1 0.95 1
#endif
#include "Common/LiquidSurface.glsl"
