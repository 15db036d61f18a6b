// Liquid surface: noise flowing between a deep and a shallow colour, with glowing
// veins for lava (_LiquidMode 0) or soft highlights for water (1), under an optional
// mask. The including shader declares _LiquidMode and the three colours with the
// defaults of its own liquid.
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform sampler2D _NoiseTex;
uniform float uTime;
uniform float _FlowSpeed; // = 1
uniform float _EmissionIntensity; // = 1
uniform float _UseMaskTex; // = 0
uniform float _TilePhase; // = 0
out vec4 fragColor;
void main() {
    float t = uTime * _FlowSpeed + _TilePhase;
    vec2 flow = vUV + vec2(t * 0.03, t * 0.02);
    float n = texture(_NoiseTex, flow).r * 0.5 + 0.5 * (0.5 + 0.5 * sin(vUV.x * 9.0 + t) * sin(vUV.y * 7.0 - t * 0.8));
    vec3 rgb = mix(_DeepColor.rgb, _ShallowColor.rgb, n);
    float accent = smoothstep(0.78, 0.95, n);
    if (_LiquidMode < 0.5) {
        // Lava: glowing veins.
        rgb += _AccentColor.rgb * accent * _EmissionIntensity * 1.5;
    } else {
        // Water: soft highlights.
        rgb = mix(rgb, _AccentColor.rgb, accent * 0.6);
    }
    float mask = _UseMaskTex > 0.5 ? texture(_MaskTex, vUV).a : 1.0;
    fragColor = vec4(rgb * vColor.rgb, mask * vColor.a * texture(_MainTex, vUV).a);
}
#endif
