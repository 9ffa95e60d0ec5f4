// An everyday surface that dissolves as its colour's alpha falls. Dropping pixels spares it from being sorted.
uniform vec4 _BaseColor;
uniform float _Smoothness;

vec4 Shade() {
    if (_BaseColor.a <= fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403)))) discard;
    return vec4(Hazed(Lit(v_color.rgb * _BaseColor.rgb, v_world, Normal(), _Smoothness), v_world), 1);
}
