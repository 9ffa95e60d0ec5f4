// Leaves: dappled with lighter and darker clumps, and glowing a little with the light that shines through them.
uniform sampler2D _BaseMap;
uniform vec4 _Tiling;

vec4 Shade() {
    vec3 normal = Normal();
    vec3 facing = abs(v_localNormal);
    vec2 uv = facing.y > 0.8 ? v_local.xz : facing.x > facing.z ? v_local.zy : v_local.xy;
    vec3 albedo = v_color.rgb * ToLinear(texture(_BaseMap, uv * _Tiling.xy).rgb) * 1.12;
    vec3 color = Lit(albedo, v_world, normalize(normal + vec3(0, 0.35, 0)), 0.0) + albedo * u_sunColor.rgb * 0.16;
    return vec4(Hazed(color, v_world), 1);
}
