// Rune gesture ink trail: glowing ink that warms with confidence and fizzles on failure.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uTime;
uniform vec4 _TrailColor; // = 0.5 0.8 1 1
uniform vec4 _CoreColor; // = 1 1 1 1
uniform float _MatchConfidence; // = 0
uniform float _FizzleAmount; // = 0
uniform float _SparkDensity; // = 0
uniform float _Alpha; // = 1
out vec4 fragColor;
void main() {
    float across = abs(vUV.y - 0.5) * 2.0;
    float core = 1.0 - smoothstep(0.0, 0.4, across);
    float glow = 1.0 - smoothstep(0.3, 1.0, across);
    float fizzle = clamp(_FizzleAmount, 0.0, 1.0);
    float flicker = 1.0 - fizzle * (0.5 + 0.5 * sin(vUV.x * 60.0 + uTime * 30.0));
    vec3 rgb = _TrailColor.rgb * glow * (0.6 + 0.8 * _MatchConfidence) + _CoreColor.rgb * core;
    rgb = mix(rgb, vec3(0.4), fizzle * 0.6);
    float a = clamp(glow + core, 0.0, 1.0) * flicker * _Alpha * vColor.a * texture(_MainTex, vUV).a;
    fragColor = vec4(rgb * vColor.rgb, a);
}
#endif
