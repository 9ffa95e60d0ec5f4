// A searchlight's shaft on a cone along +y.
uniform vec4 _Color;
uniform vec4 _Params; // brightness, softness of the edge, fade along the shaft, number of streaks
uniform float _Length;

vec4 Shade() {
    float through = pow(abs(dot(normalize(v_normal), ToEye())) + 1e-4, _Params.y);
    float fade = pow(Saturate(1.0 - v_local.y / _Length) + 1e-4, _Params.z);
    float streaks = 0.85 + 0.15 * sin(atan(v_local.x, v_local.z + 1e-4) * _Params.w + TIME);
    return vec4(_Color.rgb * _Params.x, through * fade * streaks * 0.5);
}
