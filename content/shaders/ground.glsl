// A pattern laid over the world from above, so that neighbouring pieces join without a seam. Broad patches of a
// second tone hide its repeats.
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform vec4 _Tiling;
uniform vec4 _Patches; // what the patches multiply the colour by, then their repeats per metre

vec4 Shade() {
    vec3 normal = Normal();
    vec3 map = texture(_BaseMap, (v_world.xz + v_world.y * vec2(0.3, 0.9)) * _Tiling.xy, -0.9).rgb;
    vec4 noise = Noise(v_world.xz * _Patches.w);
    vec3 patches = mix(vec3(1), _Patches.rgb, smoothstep(0.42, 0.62, noise.r * 0.6 + noise.a * 0.4));
    vec3 albedo = v_color.rgb * _BaseColor.rgb * ToLinear(map) * patches * 1.1;
    return vec4(Hazed(Lit(albedo, v_world, normal, 0.0), v_world), 1);
}
