#include "common/view.glsl"
#include "common/color.glsl"
#include "common/lighting.glsl"

uniform mat4 u_toDirection;
in vec2 v_uv;
out vec4 o_color;

float Cloud(vec2 p) { return Noise(p).r * 0.72 + Noise(p * 3.1 + 0.37).g * 0.2 + Noise(p * 7.3).b * 0.08; }

// A few cells of a grid round the viewer hold a star.
float Stars(vec3 direction) {
    vec3 p = direction * 70.0;
    float chance = fract(sin(dot(floor(p), vec3(12.9, 78.2, 37.7))) * 43758.5);
    return step(0.97, chance) * (1.0 - smoothstep(0.05, 0.22, length(fract(p) - 0.5))) * 3.0;
}

void main() {
    vec3 direction = normalize((u_toDirection * vec4(v_uv * 2.0 - 1.0, 1, 1)).xyz);
    vec3 color = SkyColor(direction) + Stars(direction) * u_haze.w;

    float sun = Saturate(dot(direction, u_toSun.xyz));
    color += u_sunColor.rgb * (pow(sun, 24.0) * 0.3 + smoothstep(0.9990, 0.9994, sun) * 6.0);

    // A veil of high cloud, on a dome so that it is not squeezed flat at the horizon.
    vec2 p = direction.xz / (abs(direction.y) + 0.32) * 0.2 + vec2(TIME * 0.0009, 0.13);
    float cloud = Cloud(p * vec2(0.6, 1.2));
    float edge = 1.0 - u_haze.z;
    float cover = smoothstep(edge - 0.06, edge + 0.22, cloud) * smoothstep(0.03, 0.3, direction.y);
    o_color = vec4(mix(color, u_hazeColor.rgb * 0.4 + 0.65, cover * 0.6), 1);
}
