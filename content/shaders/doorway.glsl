// The shimmer in a doorway that leads somewhere else. Its door raises _Params.y for a flash; x is the brightness at rest.
uniform vec4 _Params;

vec4 Shade() {
    vec2 fromMiddle = v_local.xy;
    float swirl = sin(atan(fromMiddle.y, fromMiddle.x) * 3.0 + length(fromMiddle) * 7.0 - TIME * 2.5);
    float core = exp(-dot(fromMiddle, fromMiddle) * 1.6);
    vec3 color = mix(v_color.rgb, vec3(1.0), Saturate(core + smoothstep(0.3, 1.0, swirl) * 0.22));
    return vec4(color * _Params.x + _Params.y * 3.0, 1.0);
}
