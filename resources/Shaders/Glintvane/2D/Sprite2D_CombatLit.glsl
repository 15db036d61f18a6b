// Lit battle sprite: hit flash, frost, burn glow, dissolve, damage cracks and rim light.
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D uLightTexture;
uniform float uLit;
uniform vec4 uViewport;
uniform float uTime;
uniform vec4 _Color; // = 1 1 1 1
uniform float _HitFlashAmount; // = 0
uniform vec4 _HitFlashColor; // = 1 1 1 1
uniform float _FrostTint; // = 0
uniform vec4 _FrostColor; // = 0.55 0.85 1 1
uniform float _BurnEmissive; // = 0
uniform vec4 _BurnColor; // = 1 0.42 0.1 1
uniform float _DissolveAmount; // = 0
uniform vec4 _DissolveEdgeColor; // = 0.55 0.9 1 1
uniform float _DamageCrack; // = 0
uniform vec4 _RimColor; // = 0 0 0 0
uniform float _RimStrength; // = 0
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec4 tex = texture(_MainTex, vUV);
    vec4 c = tex * vColor * _Color;
    if (uLit > 0.5) c.rgb *= texture(uLightTexture, (gl_FragCoord.xy - uViewport.xy) / uViewport.zw).rgb;
    c.rgb = mix(c.rgb, c.rgb * _FrostColor.rgb + vec3(0.08, 0.12, 0.18), clamp(_FrostTint, 0.0, 1.0));
    float ember = Noise(vUV * 9.0 + vec2(0.0, uTime * 1.7));
    c.rgb += _BurnColor.rgb * _BurnEmissive * (0.5 + ember) * tex.a;
    float crack = smoothstep(0.48, 0.5, abs(Noise(vUV * 14.0) - 0.5) * 2.0 - 0.5 + 0.5 * _DamageCrack);
    c.rgb *= 1.0 - 0.55 * crack * clamp(_DamageCrack, 0.0, 1.0);
    // Rim: stronger where the alpha thins out toward the sprite's outline.
    float edge = 1.0 - smoothstep(0.2, 0.95, tex.a);
    float rim = clamp(_RimStrength, 0.0, 1.0) * (0.35 + 0.65 * edge) * _RimColor.a;
    c.rgb += _RimColor.rgb * rim * tex.a;
    c.rgb = mix(c.rgb, _HitFlashColor.rgb, clamp(_HitFlashAmount, 0.0, 1.0));
    if (_DissolveAmount > 0.0) {
        float n = Noise(vUV * 11.0);
        if (n < _DissolveAmount) discard;
        c.rgb += _DissolveEdgeColor.rgb * (1.0 - smoothstep(0.0, 0.08, n - _DissolveAmount)) * 2.0;
    }
    fragColor = c;
}
#endif
