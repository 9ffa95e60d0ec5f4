// The quiz's join pad: arrows that run towards the hall, inside a border that doubles as the countdown.
uniform vec4 _Color;
uniform vec4 _Color2;
uniform vec4 _Params; // brightness, the share of the countdown left, flash, whether the countdown shows
uniform vec4 _Shape;  // width, depth, arrows to the metre, their strength

vec4 Shade() {
    vec2 p = v_local.xz * _Shape.xy;
    float inside = 0.7 - length(max(abs(p) - _Shape.xy * 0.5 + 0.7, 0.0));
    if (inside < 0.0) discard;

    float lane = abs(fract(p.x / 2.0) - 0.5) * 2.0;
    float run = fract((p.y + (1.0 - lane) * 0.8) * _Shape.z * 0.8 - TIME * 0.6);
    float arrow = (1.0 - smoothstep(0.15, 0.18, abs(run - 0.5))) * smoothstep(0.3, 0.33, lane);
    float field = smoothstep(0.62, 0.66, inside);
    vec3 color = vec3(0.012, 0.016, 0.07) + _Color.rgb * _Params.x * (0.08 + arrow * field * _Shape.w * 1.1);
    color = mix(_Color.rgb * _Params.x, color, smoothstep(0.16, 0.19, inside));

    float track = 1.0 - smoothstep(0.1, 0.13, abs(inside - 0.4));
    float left = step(abs(atan(p.x, p.y + 1e-4)) / 3.1416, _Params.y);
    color = mix(color, _Color2.rgb, track * left * _Params.w);
    return vec4(color + _Params.z * 0.7, 1.0);
}
