// A pane that cannot be seen through: it mirrors the sky, with a slanting gleam.
uniform vec4 _BaseColor;

vec4 Shade() {
    vec3 normal = Normal();
    vec3 mirrored = reflect(-ToEye(), normal);
    float band = fract(dot(v_world, vec3(0.45, 0.55, 0.45)) + mirrored.x * 0.6 + mirrored.z * 0.4);
    float gleam = smoothstep(0.0, 0.04, band) * (1.0 - smoothstep(0.2, 0.24, band));
    vec3 color = mix(v_color.rgb * _BaseColor.rgb * 0.75, u_horizonColor.rgb, 0.12 + 0.2 * gleam);
    return vec4(Hazed(color, v_world), v_color.a * _BaseColor.a);
}
