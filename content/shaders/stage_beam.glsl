// A stage beam on a cone along +z. It tints what lies behind it instead of adding to it, so it also shows against the sky.
uniform vec4 _Color;
uniform float _Brightness;
uniform float _Length;

vec4 Shade() {
    float through = abs(dot(normalize(v_normal), ToEye()));
    float left = Saturate(1.0 - v_local.z / _Length);
    float smoke = 0.8 + 0.4 * Noise((v_world.xy + v_world.zz) * 0.012 + TIME * 0.012).r;
    // It thins out round the camera, which would else look through a wall of colour.
    float clear = smoothstep(2.0, 10.0, distance(v_world, u_eye.xyz));
    float density = through * through * left * (0.35 + 0.65 * left * left) * smoke * clear * _Brightness;
    return vec4(_Color.rgb * (1.1 + 0.9 * density), min(density, 0.85));
}
