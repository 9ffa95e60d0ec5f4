// Falling water: pale streaks that run down the surface.
uniform vec4 _BaseColor;

vec4 Shade() {
    float streak = Noise(vec2((v_world.x + v_world.z * 1.3) * 0.35, v_world.y * 0.07 + TIME * 0.22)).g;
    float foam = smoothstep(0.5, 0.62, streak);
    return vec4(mix(v_color.rgb * _BaseColor.rgb, vec3(1.1), foam * 0.7), _BaseColor.a * (0.7 + 0.5 * foam));
}
