// The everyday surface.
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform vec4 _Tiling; // repeats per unit, then the offset
uniform float _Smoothness;
uniform vec4 _Emission;

vec4 Shade() {
    vec4 map = texture(_BaseMap, v_uv * _Tiling.xy + _Tiling.zw, -0.5);
    vec4 albedo = v_color * _BaseColor * vec4(ToLinear(map.rgb), map.a);
    return vec4(Hazed(Lit(albedo.rgb, v_world, Normal(), _Smoothness) + _Emission.rgb, v_world), albedo.a);
}
