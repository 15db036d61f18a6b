// Battle sprite that materialises through a dissolve and has none of the lit sprite's
// battle looks (hit flash, frost, burn, cracks, rim): the spirit statues of the ice and
// death schools. Lit by the light buffer like the default sprite.
// keyword DISSOLVE when _DissolveAmount
// alpha = _MainTex * vertex * _Color except DISSOLVE
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
in vec2 vLightUV;
uniform sampler2D _MainTex;
uniform sampler2D uLightTexture;
uniform float uLit;
uniform vec4 _Color; // = 1 1 1 1
uniform float _DissolveAmount; // = 0
uniform vec4 _DissolveEdgeColor; // = 0.55 0.9 1 1
out vec4 fragColor;
#endif
#include "Common/SpriteDissolve.glsl"
#ifdef FRAGMENT
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    if (uLit > 0.5) c.rgb *= texture(uLightTexture, vLightUV).rgb;
#ifdef DISSOLVE
    c.rgb += SpriteDissolve(vUV, _DissolveAmount, _DissolveEdgeColor.rgb);
#endif
    fragColor = c;
}
#endif
