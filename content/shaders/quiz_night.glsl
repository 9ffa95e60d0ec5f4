// The inside of the quiz hall's dome: a night sky of twinkling lamps, in the part's own colour.
vec4 Shade() {
    vec3 direction = normalize(v_local - vec3(0.0, 7.0, 0.0));
    vec2 grid = direction.xz / (1.0 + direction.y) * 17.0;
    vec4 chance = Noise((floor(grid) + 0.5) * vec2(0.371, 0.593));
    float fromStar = length(fract(grid) - 0.2 - chance.xy * 0.6);
    float twinkle = 0.65 + 0.35 * sin(TIME * 1.7 + chance.w * 40.0);
    float star = (1.0 - smoothstep(0.0, 0.02 + chance.z * chance.z * 0.13, fromStar)) * twinkle;
    return vec4(v_color.rgb + vec3(1.5, 1.35, 1.1) * star, 1.0);
}
