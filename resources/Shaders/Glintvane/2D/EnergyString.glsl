// Energy string of the magic field: a school-coloured ribbon with a hot core.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uTime;
uniform vec4 _SchoolColor; // = 0.2 0.9 1 1
uniform vec4 _CoreColor; // = 1 1 1 1
uniform float _ManaRatio; // = 1
uniform float _TensionAmount; // = 0
uniform float _ScrollSpeed; // = 1
uniform float _PulsePhase; // = 0
uniform float _Alpha; // = 1
out vec4 fragColor;
void main() {
    float across = abs(vUV.y - 0.5) * 2.0;
    float core = 1.0 - smoothstep(0.0, 0.35 + 0.2 * _TensionAmount, across);
    float glow = 1.0 - smoothstep(0.2, 1.0, across);
    float flow = 0.75 + 0.25 * sin((vUV.x * 18.0 - uTime * 6.0 * _ScrollSpeed) + _PulsePhase * 6.2831);
    float brightness = (0.45 + 0.55 * clamp(_ManaRatio, 0.0, 1.0)) * (1.0 + _PulsePhase);
    vec3 rgb = _SchoolColor.rgb * glow * flow + _CoreColor.rgb * core;
    float a = clamp(glow + core, 0.0, 1.0) * _Alpha * vColor.a * texture(_MainTex, vUV).a;
    fragColor = vec4(rgb * brightness * vColor.rgb, a);
}
#endif
