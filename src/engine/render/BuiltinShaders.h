#pragma once
// GLSL the engine itself needs, kept in code so the engine draws even when
// the shader folder is missing.
#include <string_view>

namespace engine::BuiltinShaders {

// The sprite vertex stage: positions through the view-projection, UV and colour passed
// on as vUV and vColor, and vLightUV: where the point falls in the view, 0..1, which is
// where lit layers read the light buffer. The view is the bound viewport, so that is the
// clip position moved into 0..1; interpolated, it spares every pixel a division.
// Shaders include it as "Engine/SpriteVertex.glsl".
inline constexpr std::string_view SpriteVertex = R"(#ifdef VERTEX
in vec2 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
out vec2 vLightUV;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
    vLightUV = gl_Position.xy * 0.5 + 0.5;
}
#endif
)";

// The engine's pieces by include name; empty for a name it does not have.
constexpr std::string_view Piece(std::string_view includeName) {
    return includeName == "Engine/SpriteVertex.glsl" ? SpriteVertex : std::string_view();
}

// Default sprite: texture x vertex colour, modulated by the light buffer on lit layers.
inline constexpr std::string_view Sprite = R"(
// alpha = _MainTex * vertex
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
in vec2 vLightUV;
uniform sampler2D _MainTex;
uniform sampler2D uLightTexture;
uniform float uLit;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor;
    if (uLit > 0.5) c.rgb *= texture(uLightTexture, vLightUV).rgb;
    fragColor = c;
}
#endif
)";

// Point lights, all in one draw: a quad per light over its outer radius, four vertices in
// the order bottom-left, bottom-right, top-left, top-right, so the vertex number gives the
// corner and vUV runs -1..1 across the quad. aColor carries colour x intensity, aUV the
// light's inner ratio and falloff.
inline constexpr std::string_view PointLight = R"(
#ifdef VERTEX
in vec2 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
flat out float vInner;
flat out float vFalloff;
void main() {
    int corner = gl_VertexID % 4;
    vUV = vec2((corner & 1) != 0 ? 1.0 : -1.0, (corner & 2) != 0 ? 1.0 : -1.0);
    vColor = aColor;
    vInner = aUV.x;
    vFalloff = aUV.y;
    gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
flat in float vInner;
flat in float vFalloff;
out vec4 fragColor;
void main() {
    float d = length(vUV);
    if (d >= 1.0) discard;
    float t = clamp((d - vInner) / max(1.0 - vInner, 0.0001), 0.0, 1.0);
    float a = pow(1.0 - t, 1.0 + 3.0 * vFalloff);
    fragColor = vec4(vColor.rgb * a, 1.0);
}
#endif
)";

// Full-screen passes: a triangle strip over -1..1 with UV 0..1.
inline constexpr std::string_view FullscreenVertex = R"(
in vec2 aPosition;
in vec2 aUV;
out vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr std::string_view BloomPrefilter = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
uniform float uClamp;
out vec4 fragColor;
void main() {
    // Four filtered taps one texel off the centre: the average of the 4x4 source texels
    // under one quarter-resolution pixel.
    vec3 c = texture(uSource, vUV + uTexel * vec2(-1.0, -1.0)).rgb;
    c += texture(uSource, vUV + uTexel * vec2(1.0, -1.0)).rgb;
    c += texture(uSource, vUV + uTexel * vec2(-1.0, 1.0)).rgb;
    c += texture(uSource, vUV + uTexel * vec2(1.0, 1.0)).rgb;
    c = min(c * 0.25, vec3(uClamp));
    float brightness = max(c.r, max(c.g, c.b));
    float knee = uThreshold * 0.5;
    float soft = clamp(brightness - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee + 0.00001);
    float contribution = max(soft, brightness - uThreshold) / max(brightness, 0.00001);
    fragColor = vec4(c * contribution, 1.0);
}
)";

// A smaller bloom level straight from the first one: the footprint a chain of halving passes
// would have had, across each axis as filtered taps between pairs of texels (OFFSETS in
// texels of the source, WEIGHTS summing to one), the same taps down each column.
inline constexpr std::string_view BloomDownFromFirst = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    // TAPS, OFFSETS and WEIGHTS are defined with the footprint, so the loops unroll.
    const float offsets[TAPS] = float[](OFFSETS);
    const float weights[TAPS] = float[](WEIGHTS);
    vec3 c = vec3(0.0);
    for (int y = 0; y < TAPS; ++y) {
        vec3 row = vec3(0.0);
        for (int x = 0; x < TAPS; ++x)
            row += texture(uSource, vUV + uTexel * vec2(offsets[x], offsets[y])).rgb * weights[x];
        c += row * weights[y];
    }
    fragColor = vec4(c, 1.0);
}
)";

// Filtered reads of one level among others side by side in a texture, as if clamped at the
// level's own edges: `region` is its origin and size in the texture's UV, uHalfTexel half a
// texel of the texture.
inline constexpr std::string_view BloomRegionTaps = R"(
uniform vec2 uHalfTexel;
vec3 RegionTap(sampler2D atlas, vec4 region, vec2 uv) {
    vec2 at = clamp(region.xy + uv * region.zw, region.xy + uHalfTexel, region.xy + region.zw - uHalfTexel);
    return texture(atlas, at).rgb;
}
// Four diagonal taps, `diagonal` off the point along each axis (in the level's UV): as wide
// a spread as a nine-tap tent reaching the square root of two times as far, which is enough
// for levels this smooth.
vec3 Spread(sampler2D atlas, vec4 region, vec2 uv, vec2 diagonal) {
    vec3 c = RegionTap(atlas, region, uv - diagonal);
    c += RegionTap(atlas, region, uv + vec2(diagonal.x, -diagonal.y));
    c += RegionTap(atlas, region, uv + vec2(-diagonal.x, diagonal.y));
    c += RegionTap(atlas, region, uv + diagonal);
    return c * 0.25;
}
)";

// The wide part of the glow at the second level's size: that level as it is and the smaller
// ones each spread, weighted for their shares, from the atlas (uRegionK: origin and size
// there); the pass that reads this spreads it once more, so each level here is spread that
// much less. Compiled with LEVELS levels in all, the first one included.
inline constexpr std::string_view BloomWide = R"(
in vec2 vUV;
uniform sampler2D uAtlas;
uniform vec4 uRegion1, uRegion2, uRegion3, uRegion4;
uniform vec2 uDiagonal2, uDiagonal3, uDiagonal4;
uniform float uWeight1, uWeight2, uWeight3, uWeight4;
out vec4 fragColor;
void main() {
    vec3 c = RegionTap(uAtlas, uRegion1, vUV) * uWeight1;
#if LEVELS > 2
    c += Spread(uAtlas, uRegion2, vUV, uDiagonal2) * uWeight2;
#endif
#if LEVELS > 3
    c += Spread(uAtlas, uRegion3, vUV, uDiagonal3) * uWeight3;
#endif
#if LEVELS > 4
    c += Spread(uAtlas, uRegion4, vUV, uDiagonal4) * uWeight4;
#endif
    fragColor = vec4(c, 1.0);
}
)";

// The glow at the first level's size: the first level as it is plus the wide part spread as
// far as an upsampling tent would have (uWideRegion: where the wide part is in uWide, at
// the second level's size), each weighted for its share. The target has a border of one
// texel around the first level's size (uInner maps its UV to the first level's): the glow
// there repeats the edge, as a clamped read would; with VIGNETTE the alpha is the vignette's
// weight, carried on past the edge so that a filtered read of it near the edge is as good
// as inside.
inline constexpr std::string_view BloomCombine = R"(
in vec2 vUV;
uniform vec4 uInner;        // xy scale, zw offset
uniform vec4 uInnerClamp;   // the first level's outermost texel centres: xy low, zw high
uniform sampler2D uLevel0, uWide;
uniform vec4 uWideRegion;
uniform vec2 uWideDiagonal;
uniform float uWeight0, uWideWeight;
out vec4 fragColor;
void main() {
    vec2 uv = vUV * uInner.xy + uInner.zw;
    vec2 at = clamp(uv, uInnerClamp.xy, uInnerClamp.zw);
    vec3 c = texture(uLevel0, at).rgb * uWeight0;
    c += Spread(uWide, uWideRegion, at, uWideDiagonal) * uWideWeight;
#ifdef VIGNETTE
    fragColor = vec4(c, Vignette(uv));
#else
    fragColor = vec4(c, 1.0);
#endif
}
)";

// The vignette's weight of the scene at a point of the view (0..1 across it): 1 keeps the
// scene, 0 is the vignette's colour. A smooth function of the position, so a pass at a
// fraction of the resolution can work it out for the composite to read back filtered.
inline constexpr std::string_view Vignette = R"(
uniform vec2 uVignetteScale;
uniform float uVignettePower;
float Vignette(vec2 uv) {
    vec2 d = abs(uv - 0.5) * uVignetteScale;
    return pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignettePower);
}
)";

// Scene + bloom, ACES filmic tone mapping, vignette, then out to the display. Compiled with
// BLOOM, TONEMAP and VIGNETTE defined for the effects in use, so a full-screen pixel does
// only the work whose effect shows; with VIGNETTE_IN_BLOOM the vignette's weight comes in the
// bloom texture's alpha. The source is the destination's size and read through a sampler
// of the nearest texel, texel for texel; uBloomUV maps the view's UV into the bloom texture (scale, offset), which may have a border.
inline constexpr std::string_view Composite = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform vec4 uBloomUV;
uniform float uBloomIntensity;
uniform vec4 uVignetteColor;
out vec4 fragColor;
vec3 Aces(vec3 x) {
    const float a = 2.51, b = 0.03, c = 2.43, d = 0.59, e = 0.14;
    return clamp((x * (a * x + b)) / (x * (c * x + d) + e), 0.0, 1.0);
}
void main() {
    vec3 c = texture(uSource, vUV).rgb;
#ifdef BLOOM
    vec4 bloom = texture(uBloom, vUV * uBloomUV.xy + uBloomUV.zw);
    c += bloom.rgb * uBloomIntensity;
#endif
#ifdef TONEMAP
    c = Aces(c);
#endif
#if defined(VIGNETTE_IN_BLOOM)
    c = mix(uVignetteColor.rgb, c, bloom.a);
#elif defined(VIGNETTE)
    c = mix(uVignetteColor.rgb, c, Vignette(vUV));
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::BuiltinShaders
