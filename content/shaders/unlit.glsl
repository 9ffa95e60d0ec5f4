// Gives its own light: lamps, screens, overlays. A brightness above 1 blooms.
uniform vec4 _BaseColor;
uniform vec4 _Color;
uniform sampler2D _BaseMap;
uniform vec4 _Tiling;
uniform float _Brightness;

vec4 Shade() {
    vec4 map = texture(_BaseMap, v_uv * _Tiling.xy + _Tiling.zw);
    vec4 color = v_color * _BaseColor * _Color * vec4(ToLinear(map.rgb), map.a);
    return vec4(color.rgb * _Brightness, color.a);
}
