// The floor of an answer platform: lit tiles, and round its letter a ring that empties with the time.
uniform vec4 _Color;
uniform vec4 _Color2;
uniform vec4 _Params; // glow, the share of time left, flash
uniform vec4 _Shape;  // y: a seed for the tiles, z: the ring's share of the width, w: how much has appeared
uniform vec4 _Size;

vec4 Shade() {
    vec2 p = v_local.xz;
    float radius = length(p);
    float ringRadius = _Size.x * 0.5 * _Shape.z;

    vec2 tiles = p / 0.84;
    vec2 inTile = abs(fract(tiles) - 0.5);
    float tile = 1.0 - smoothstep(0.1, 0.13, length(max(inTile - 0.33, 0.0)));
    float shimmer = 0.5 + 0.5 * sin(TIME * 2.0 + dot(floor(tiles), vec2(2.4, 3.9)) + _Shape.y);
    float outside = smoothstep(ringRadius + 0.2, ringRadius + 0.24, radius);
    vec3 light = _Color.rgb * mix(0.035, 0.06 + tile * (0.13 + 0.2 * shimmer * shimmer), outside);

    float ring = 1.0 - smoothstep(0.09, 0.12, abs(radius - ringRadius));
    float left = step(abs(atan(p.x, p.y + 1e-4)) / 3.1416, _Params.y);
    light = mix(light, mix(_Color.rgb * 0.15, _Color2.rgb, left), ring);

    float appeared = 1.0 - smoothstep(-0.3, 0.0, radius - _Shape.w * 4.8);
    light *= (0.35 + 0.65 * _Params.x) * appeared;
    return vec4(vec3(0.008, 0.01, 0.04) + light + _Color2.rgb * _Params.z * 0.45, 1.0);
}
