// Rune circle decal: spinning rings of rune marks that expand in.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uTime;
uniform vec4 _InnerColor; // = 1 0.8 0.4 1
uniform vec4 _OuterColor; // = 0.5 0.3 1 1
uniform float _SpinSpeed; // = 1
uniform float _ExpandProgress; // = 1
uniform float _DualMix; // = 0
uniform float _RingDensity; // = 12
uniform float _Alpha; // = 1
out vec4 fragColor;
void main() {
    vec2 p = vUV * 2.0 - 1.0;
    float r = length(p) / max(_ExpandProgress, 0.001);
    if (r > 1.0) discard;
    float angle = atan(p.y, p.x) + uTime * _SpinSpeed;
    float ring = smoothstep(0.06, 0.0, abs(r - 0.86)) + smoothstep(0.04, 0.0, abs(r - 0.62));
    float marks = step(0.55, fract(angle / 6.2831 * _RingDensity)) * smoothstep(0.1, 0.0, abs(r - 0.74));
    float v = clamp(ring + marks, 0.0, 1.0);
    vec3 rgb = mix(_InnerColor.rgb, mix(_InnerColor.rgb, _OuterColor.rgb, r), clamp(_DualMix, 0.0, 1.0));
    fragColor = vec4(rgb * vColor.rgb, v * _Alpha * vColor.a * texture(_MainTex, vUV).a);
}
#endif
