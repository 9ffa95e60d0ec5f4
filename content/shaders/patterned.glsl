// Like the everyday surface, but its pattern is measured in metres and laid on from whichever side a face looks to,
// so that it keeps its size on any part.
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform vec4 _Tiling;
uniform float _Smoothness;

vec4 Shade() {
    vec3 facing = abs(v_localNormal);
    vec2 uv = facing.y > 0.96 ? v_local.xz : facing.x > facing.z * 1.05 ? v_local.zy : v_local.xy;
    vec3 map = texture(_BaseMap, uv * _Tiling.xy + _Tiling.zw, -0.6).rgb;
    vec3 albedo = v_color.rgb * _BaseColor.rgb * ToLinear(map) * 1.06;
    return vec4(Hazed(Lit(albedo, v_world, Normal(), _Smoothness), v_world), 1);
}
