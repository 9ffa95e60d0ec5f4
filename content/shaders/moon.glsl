// Pale dust with darker seas. From far away it shines with a light of its own, as a moon should.
vec4 Shade() {
    vec4 noise = Noise(vec2(v_world.x - v_world.z * 0.6, v_world.y - (v_world.z + v_world.x * 0.6) * 0.6) * 0.006);
    float seas = smoothstep(0.55, 0.58, noise.r) * 0.2 + smoothstep(0.64, 0.66, noise.a) * 0.1;
    vec4 dust = Noise(v_world.xz * 0.045);
    seas += (smoothstep(0.62, 0.64, dust.b) * 0.1 + smoothstep(0.68, 0.7, dust.a) * 0.09) * step(0.8, Normal().y);
    vec3 albedo = v_color.rgb * (1.0 - seas * vec3(1.2, 1.1, 0.7));
    float far = smoothstep(90.0, 250.0, distance(v_world, u_eye.xyz));
    vec3 shining = mix(albedo * (1.0 + 0.2 * dot(Normal(), u_toSun.xyz)), u_horizonColor.rgb, 0.25);
    return vec4(mix(Lit(albedo, v_world, Normal(), 0.0), shining, far), 1);
}
