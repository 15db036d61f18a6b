// Lit battle sprite: hit flash, frost, burn glow, dissolve, damage cracks and rim light.
// Most sprites show none of the noisy looks at a time; their draws compile them out.
// keyword FROST when _FrostTint
// keyword BURN when _BurnEmissive
// keyword CRACKS when _DamageCrack
// keyword DISSOLVE when _DissolveAmount
// keyword RIM when _RimStrength
// keyword HITFLASH when _HitFlashAmount
// alpha = _MainTex * vertex * _Color except DISSOLVE
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
in vec2 vLightUV;
uniform sampler2D _MainTex;
uniform sampler2D uLightTexture;
uniform float uLit;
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
#endif
#include "Common/SpriteDissolve.glsl"
#ifdef FRAGMENT
void main() {
    vec4 tex = texture(_MainTex, vUV);
    vec4 c = tex * vColor * _Color;
    if (uLit > 0.5) c.rgb *= texture(uLightTexture, vLightUV).rgb;
#ifdef FROST
    c.rgb = mix(c.rgb, c.rgb * _FrostColor.rgb + vec3(0.08, 0.12, 0.18), clamp(_FrostTint, 0.0, 1.0));
#endif
#ifdef BURN
    // The burn recolours the sprite along a fire ramp of its own brightness, in flickering
    // patches: outline and shading stay, nothing is pushed past 1, and on a frozen sprite the
    // frost shows between the flames.
    float ember = Noise(vUV * 9.0 + vec2(0.0, uTime * 1.7));
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 hot = min(_BurnColor.rgb * (0.35 + 1.9 * luma), vec3(1.0));
    float heat = clamp(_BurnEmissive, 0.0, 1.0) * (mix(0.3, 0.08, clamp(_FrostTint, 0.0, 1.0)) + 0.7 * smoothstep(0.4, 0.7, ember));
    c.rgb = mix(c.rgb, hot, heat * tex.a);
#endif
#ifdef CRACKS
    float crack = smoothstep(0.48, 0.5, abs(Noise(vUV * 14.0) - 0.5) * 2.0 - 0.5 + 0.5 * _DamageCrack);
    c.rgb *= 1.0 - 0.55 * crack * clamp(_DamageCrack, 0.0, 1.0);
#endif
#ifdef RIM
    // Rim: stronger where the alpha thins out toward the sprite's outline.
    float edge = 1.0 - smoothstep(0.2, 0.95, tex.a);
    float rim = clamp(_RimStrength, 0.0, 1.0) * (0.35 + 0.65 * edge) * _RimColor.a;
    c.rgb += _RimColor.rgb * rim * tex.a;
#endif
#ifdef HITFLASH
    c.rgb = mix(c.rgb, _HitFlashColor.rgb, clamp(_HitFlashAmount, 0.0, 1.0));
#endif
#ifdef DISSOLVE
    c.rgb += SpriteDissolve(vUV, _DissolveAmount, _DissolveEdgeColor.rgb);
#endif
    fragColor = c;
}
#endif
