// A shaft of light on a cone along +z: brightest where the eye looks through its middle, gone after _Length.
uniform vec4 _Color;
uniform float _Brightness;
uniform float _Length;

vec4 Shade() {
    float through = abs(dot(normalize(v_normal), ToEye()));
    float fade = Saturate(1.0 - length(v_local) / _Length);
    return vec4(_Color.rgb * v_color.rgb * _Brightness, through * through * fade * fade * v_color.a);
}
