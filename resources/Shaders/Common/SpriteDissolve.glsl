// Value noise and the dissolve of the battle's sprite shaders. A sprite dissolving by
// `amount` (0 whole, 1 gone) drops the fragments whose noise lies below it and glows in the
// edge colour along the front; SpriteDissolve gives that glow to add (0 off the front).
#ifdef FRAGMENT
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
vec3 SpriteDissolve(vec2 uv, float amount, vec3 edgeColor) {
    if (amount <= 0.0) return vec3(0.0);
    float n = Noise(uv * 11.0);
    if (n < amount) discard;
    return edgeColor * (1.0 - smoothstep(0.0, 0.08, n - amount)) * 2.0;
}
#endif
