// The shallows, on a ribbon whose middle follows the shore: pale water, and lines of foam that roll in.
uniform vec4 _BaseColor;
uniform float _HalfWidth;

vec4 Shade() {
    vec4 noise = Noise(v_world.xz * 0.02 + TIME * 0.004);
    float offshore = abs(v_uv.x * 2.0 - 1.0) * _HalfWidth;
    float wave = fract(offshore * 0.3 + TIME * 0.11 + noise.r * 1.6);
    float foam = smoothstep(0.84, 0.88, wave) * (1.0 - smoothstep(1.5, 7.0, offshore + noise.g * 4.0));
    foam = max(foam, 1.0 - smoothstep(0.0, 0.15, offshore - 0.1 - noise.g * 1.2 - 0.35 * sin(TIME * 0.7)));
    float shallow = 1.0 - smoothstep(0.0, _HalfWidth, offshore);
    vec3 light = u_skyLight.rgb + u_sunColor.rgb * Sunlight(v_world, vec3(0, 1, 0)) * 0.8;
    return vec4(Hazed(mix(_BaseColor.rgb, vec3(0.95), foam) * light, v_world), max(shallow * 0.85, foam));
}
