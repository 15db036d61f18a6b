// Lava terrain tiles: dark crust with glowing veins.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
uniform float _LiquidMode; // = 0
uniform vec4 _DeepColor; // = 0.25 0.04 0.02 1
uniform vec4 _ShallowColor; // = 0.8 0.22 0.04 1
uniform vec4 _AccentColor; // = 1 0.75 0.25 1
#endif
#include "Common/LiquidSurface.glsl"
