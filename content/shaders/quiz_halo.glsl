// Columns of light that rise and fall round the wall behind the quiz's screen.
uniform vec4 _Color;
uniform vec4 _Color2;
uniform vec4 _Params; // x: brightness
uniform float _Height;

vec4 Shade() {
    float across = atan(v_local.x, v_local.z) * 14.0;
    float up = v_local.y / _Height;
    float column = abs(floor(across) + 0.5);
    float level = 0.55 + 0.25 * sin(column * 0.55 - TIME * 1.6) + 0.18 * sin(column * 1.7 + TIME * 0.9);
    float tier = floor(up * 14.0) / 14.0;

    vec2 inCell = abs(vec2(fract(across), fract(up * 14.0)) - 0.5);
    float lamp = (1.0 - smoothstep(0.32, 0.38, inCell.x)) * (1.0 - smoothstep(0.26, 0.36, inCell.y));
    float lit = smoothstep(-0.05, 0.05, level - tier);
    vec3 color = mix(_Color.rgb, _Color2.rgb * 1.4, smoothstep(level - 0.14, level - 0.04, tier));
    return vec4(color * _Params.x, lamp * lit * (0.25 + tier) + 0.1 * (1.0 - up) * (1.0 - up));
}
