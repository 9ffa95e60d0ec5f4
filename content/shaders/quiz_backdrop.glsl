// The quiz's big screen behind its texts: slow rays, a glowing edge and the time bar.
uniform vec4 _Color;
uniform vec4 _Color2;
uniform vec4 _Params; // brightness, the share of time left, flash, whether the time bar shows
uniform vec4 _Size;

vec4 Shade() {
    vec2 p = v_local.xy;
    vec2 halfSize = _Size.xy * 0.5;
    float outwards = length(p / halfSize);
    float rays = smoothstep(-0.15, 0.15, sin(atan(p.y, p.x * 0.6) * 14.0 + TIME * 0.35));
    vec3 color = mix(vec3(0.012, 0.014, 0.075), vec3(0.03, 0.018, 0.13), rays * Saturate(outwards * 1.6));
    color += _Color.rgb * (0.02 + 0.035 * rays) * outwards * outwards * outwards;

    vec2 fromEdge = halfSize - abs(p);
    color += _Color.rgb * 0.25 * exp(-min(fromEdge.x, fromEdge.y) * 3.0);

    // The bar shrinks towards the middle, between the question and the answers.
    float reach = halfSize.x - 0.7;
    float height = p.y + 1.95;
    float track = 1.0 - smoothstep(0.1, 0.13, length(vec2(max(abs(p.x) - reach, 0.0), height)));
    float bar = 1.0 - smoothstep(0.1, 0.13, length(vec2(max(abs(p.x) - reach * _Params.y, 0.0), height)));
    color = mix(color, mix(vec3(0.004), _Color.rgb, bar), track * _Params.w);

    return vec4(color * _Params.x + _Color2.rgb * _Params.z * _Params.z * 0.4, 1.0);
}
