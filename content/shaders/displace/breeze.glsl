// Leaves and cloth stir a little, each place in its own time.
uniform float _Sway;

vec3 Displace(vec3 world) {
    float phase = TIME * 1.5 + dot(world, vec3(0.5, 0.7, 0.35));
    return world + vec3(sin(phase), 0.3 * sin(phase * 1.7), cos(phase * 0.8)) * _Sway;
}
