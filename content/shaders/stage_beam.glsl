// A stage beam on a cone along +z. It tints what lies behind it instead of adding to it, so it also shows against the sky.
uniform vec4 _Color;
uniform float _Brightness;
uniform float _Length;

// 1 down the middle of the beam and 0 at its edges, from whichever side it is seen.
float Thickness() {
    vec3 normal = normalize(v_normal), toEye = ToEye();
    vec3 along = normalize(cross(normal, dFdy(v_world) * dFdx(v_local.z) - dFdx(v_world) * dFdy(v_local.z)) + 1e-12);
    return abs(dot(normal, normalize(toEye - along * dot(toEye, along))));
}

vec4 Shade() {
    float through = Thickness();
    float left = Saturate(1.0 - v_local.z / _Length);
    float smoke = 0.8 + 0.4 * Noise((v_world.xy + v_world.zz) * 0.012 + TIME * 0.012).r;
    // It thins out round the camera, which would else look through a wall of colour.
    float clear = smoothstep(2.0, 10.0, distance(v_world, u_eye.xyz));
    float density = through * through * left * (0.35 + 0.65 * left * left) * smoke * clear * pow(_Brightness, 0.8);
    return vec4(_Color.rgb * (1.1 + 0.9 * density), min(density, 0.85));
}
