#include "common/view.glsl"
#include "common/color.glsl"
#include "common/lighting.glsl"

uniform mat4 u_toDirection;
in vec2 v_uv;
out vec4 o_color;

float Cloud(vec2 p) { return Noise(p).r * 0.72 + Noise(p * 3.1 + 0.37).g * 0.2 + Noise(p * 7.3).b * 0.08; }

void main() {
    vec3 direction = normalize((u_toDirection * vec4(v_uv * 2.0 - 1.0, 1, 1)).xyz);
    vec3 color = SkyColor(direction);

    float sun = Saturate(dot(direction, u_toSun.xyz));
    color += u_sunColor.rgb * (pow(sun, 24.0) * 0.3 + smoothstep(0.9990, 0.9994, sun) * 6.0);

    // A dome, not a plane, so that clouds near the horizon keep some height.
    vec2 p = direction.xz / (abs(direction.y) + 0.32) * 0.2 + vec2(TIME * 0.0009, 0.13);
    float cloud = Cloud(p);
    float edge = 1.0 - u_haze.z;
    float cover = smoothstep(edge, edge + 0.05, cloud) * smoothstep(0.015, 0.14, direction.y);
    float belly = Saturate((Cloud(p - direction.xz * 0.016) - cloud) * 7.0 + (cloud - edge) * 1.5);
    vec3 cloudColor = mix(u_hazeColor.rgb * 0.45 + 0.68, u_horizonColor.rgb * 0.5 + vec3(0.42, 0.38, 0.42), belly);
    o_color = vec4(mix(color, cloudColor, cover * 0.95), 1);
}
