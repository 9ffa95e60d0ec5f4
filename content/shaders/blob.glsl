// A round, soft spot on a flat piece one unit across.
uniform vec4 _BaseColor;

vec4 Shade() {
    float fade = 1.0 - smoothstep(0.1, 0.5, length(v_local));
    return vec4(_BaseColor.rgb, _BaseColor.a * v_color.a * fade);
}
