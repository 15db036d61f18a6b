// Portal vortex: a swirling void with a bright rim and glitches when damaged.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uTime;
uniform vec4 _CoreColor; // = 1 0.6 1 1
uniform vec4 _RimColor; // = 0.6 0.2 1 1
uniform vec4 _VoidColor; // = 0.05 0 0.1 1
uniform float _SwirlSpeed; // = 1
uniform float _SpawnPulse; // = 0
uniform float _DamageGlitch; // = 0
out vec4 fragColor;
void main() {
    vec2 p = vUV * 2.0 - 1.0;
    p.x += _DamageGlitch * 0.08 * sign(sin(floor(p.y * 12.0) * 7.0 + uTime * 40.0));
    float r = length(p);
    if (r > 1.0) discard;
    float a = atan(p.y, p.x) + r * 5.0 - uTime * _SwirlSpeed * 2.0;
    float swirl = 0.5 + 0.5 * sin(a * 4.0);
    vec3 rgb = mix(_VoidColor.rgb, _CoreColor.rgb, swirl * (1.0 - r) * (1.0 + _SpawnPulse));
    rgb += _RimColor.rgb * smoothstep(0.7, 0.95, r) * (1.0 + _SpawnPulse);
    float alpha = (1.0 - smoothstep(0.9, 1.0, r)) * vColor.a * texture(_MainTex, vUV).a;
    fragColor = vec4(rgb * vColor.rgb, alpha);
}
#endif
