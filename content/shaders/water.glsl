// Still water and the sea: drifting ripples that mirror the sky, pale lines of light, and glints of sun.
uniform vec4 _BaseColor;
uniform float _RippleScale;

vec4 Shade() {
    vec2 p = v_world.xz * _RippleScale;
    vec4 a = Noise(p + TIME * vec2(0.011, 0.006));
    vec4 b = Noise(p * 1.7 - TIME * vec2(0.008, 0.013));
    vec3 normal = normalize(vec3(a.g + b.b - 1.0, 3.2, a.b + b.g - 1.0));
    vec3 toEye = ToEye();
    vec3 mirrored = reflect(-toEye, normal);
    float near = 1.0 / (1.0 + distance(v_world, u_eye.xyz) * _RippleScale * 0.4);

    float sun = Sunlight(v_world, vec3(0, 1, 0));
    vec3 color = v_color.rgb * _BaseColor.rgb * (0.88 + 0.24 * a.r) * (u_skyLight.rgb + u_sunColor.rgb * sun * 0.8);
    color += (1.0 - smoothstep(0.0, 0.035, abs(a.g - b.g))) * smoothstep(0.4, 0.7, b.r) * 0.3 * near;
    float grazing = 1.0 - Saturate(dot(normal, toEye));
    color = mix(color, SkyColor(vec3(0, abs(mirrored.y) + 0.08, 0)), pow(grazing, 6.0) * 0.4);
    color += u_sunColor.rgb * sun * smoothstep(0.992, 0.997, dot(mirrored, u_toSun.xyz)) * 1.5;
    return vec4(Hazed(color, v_world), v_color.a * _BaseColor.a);
}
