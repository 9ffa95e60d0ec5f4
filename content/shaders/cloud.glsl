// A heap of cloud: sunny on top, sky-blue underneath.
vec4 Shade() {
    float sunny = smoothstep(-0.7, 0.6, dot(Normal(), normalize(u_toSun.xyz + vec3(0, 1, 0))));
    vec3 color = mix(u_horizonColor.rgb * 0.55 + vec3(0.36, 0.33, 0.42), vec3(1.25, 1.16, 1.04), sunny) * v_color.rgb;
    return vec4(mix(color, SkyColor(-ToEye()), HazeAt(v_world) * 0.55), 1);
}
