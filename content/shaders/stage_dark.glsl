// The inside of the stage: the sun hardly counts here, so that the beams and their pools of light do.
uniform vec4 _QuellStageLight;

vec4 Shade() {
    vec3 normal = Normal();
    vec3 even = v_color.rgb * (0.62 + 0.25 * normal.y - 0.2 * normal.z);
    vec3 pools = LampLight(v_world, normal) * 0.3 + _QuellStageLight.rgb * 0.12;
    return vec4(Hazed(even + pools, v_world), 1);
}
