// Hexagon ice shield: a bubble of hex cells that flares when hit.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uTime;
uniform vec4 _ShieldColor; // = 0.5 0.9 1 1
uniform float _HexScale; // = 8
uniform float _ImpactPulse; // = 0
uniform float _GlintSpeed; // = 1
uniform float _Alpha; // = 1
out vec4 fragColor;
float HexEdge(vec2 p) {
    p.x *= 1.1547;
    p.y += mod(floor(p.x), 2.0) * 0.5;
    p = abs(fract(p) - 0.5);
    return abs(max(p.x * 1.5 + p.y, p.y * 2.0) - 1.0);
}
void main() {
    vec2 c = vUV * 2.0 - 1.0;
    float r = length(c);
    if (r > 1.0) discard;
    float edge = 1.0 - smoothstep(0.0, 0.12, HexEdge(vUV * _HexScale));
    float fresnel = smoothstep(0.5, 1.0, r);
    float glint = pow(max(0.0, sin(vUV.x * 3.0 + vUV.y * 2.0 - uTime * _GlintSpeed * 2.0)), 16.0);
    float v = clamp(0.15 + edge * 0.6 + fresnel * 0.5 + glint * 0.4 + _ImpactPulse, 0.0, 1.5);
    fragColor = vec4(_ShieldColor.rgb * v * vColor.rgb, clamp(v, 0.0, 1.0) * _Alpha * vColor.a * texture(_MainTex, vUV).a);
}
#endif
