// Biome liquid surface: lava (mode 0) or water (mode 1) flowing under a mask.
#ifdef VERTEX
in vec2 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform sampler2D _NoiseTex;
uniform float uTime;
uniform float _LiquidMode; // = 0
uniform vec4 _DeepColor; // = 0.35 0.05 0.02 1
uniform vec4 _ShallowColor; // = 0.9 0.3 0.05 1
uniform vec4 _AccentColor; // = 1 0.8 0.3 1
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
