// The pit under the quiz's platforms. Its floor and its wall both show where the eye's ray would meet a shaft that has
// no bottom, so the ground a few metres down is never seen.
uniform vec4 _Color;
uniform vec4 _Color2;
uniform vec4 _Params; // x: brightness
uniform vec4 _Shaft;  // the middle of its rim in the world, and its radius

vec4 Shade() {
    vec3 ray = -ToEye();
    vec2 start = v_world.xz - _Shaft.xz;
    float a = max(dot(ray.xz, ray.xz), 1e-5);
    float b = dot(start, ray.xz);
    float along = (sqrt(max(b * b - a * (dot(start, start) - _Shaft.w * _Shaft.w), 0.0)) - b) / a;
    vec2 hit = start + ray.xz * along;
    float depth = max(_Shaft.y - v_world.y - ray.y * along, 0.0);
    float angle = atan(hit.x, hit.y);

    float ring = smoothstep(0.43, 0.49, abs(fract(depth * 0.3 - TIME * 0.12) - 0.5));
    float dashes = smoothstep(-0.7, -0.5, sin(angle * 24.0 + floor(depth * 0.3 - TIME * 0.12 + 0.5) * 1.6));
    float swirl = smoothstep(0.5, 1.0, sin(angle * 3.0 + depth * 0.22 - TIME * 0.5));
    vec3 light = _Color.rgb * (ring * dashes * 3.2 + swirl * 0.22) + _Color2.rgb * ring * swirl * 2.0;
    return vec4((vec3(0.02, 0.012, 0.085) + light * _Params.x) * exp(-depth * 0.045), 1.0);
}
