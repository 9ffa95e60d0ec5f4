// The swords of the bonus song. They catch the show's light; a summoned one is traced from the top down, and flashes.
uniform vec4 _QuellStageLight;
uniform vec4 _FlashColor;
uniform float _Flash;
uniform float _RevealY;
uniform float _QUELL_REVEAL;

vec4 Shade() {
    if (_QUELL_REVEAL > 0.5 && v_world.y < _RevealY) discard;
    vec3 normal = Normal();
    float rim = 1.0 - abs(dot(normal, ToEye()));
    vec3 color = Lit(v_color.rgb, v_world, normal, 1.0) + _QuellStageLight.rgb * (0.5 + 2.0 * rim);
    return vec4(Hazed(mix(color, _FlashColor.rgb, _Flash * _Flash), v_world), 1);
}
