// Turns the linear picture into what the screen shows.
#include "common/color.glsl"

uniform sampler2D u_source;
uniform sampler2D u_bloom;
uniform vec4 u_finish; // a pixel's size, the bloom's strength, the darkening of the corners
in vec2 v_uv;
out vec4 o_color;

vec4 Tap(vec2 pixels) { return textureLod(u_source, v_uv + pixels * u_finish.xy, 0.0); }

#ifdef SMOOTH_EDGES
float Brightness(vec2 pixels) { return sqrt(min(dot(Tap(pixels).rgb, vec3(0.3, 0.55, 0.15)), 1.0)); }

// Without multisampling, a stepped edge is blurred along its own direction.
vec4 Picture() {
    float a = Brightness(vec2(-0.5, -0.5)), b = Brightness(vec2(0.5, -0.5));
    float c = Brightness(vec2(-0.5, 0.5)), d = Brightness(vec2(0.5, 0.5));
    vec2 along = vec2(a + b - c - d, b + d - a - c);
    float contrast = length(along);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + 0.25 * contrast + 1e-4), -3.0, 3.0);
    along *= smoothstep(0.02, 0.07, contrast) * 0.36;
    return 0.5 * (Tap(along) + Tap(-along));
}
#else
vec4 Picture() { return Tap(vec2(0)); }
#endif

void main() {
    vec4 picture = Picture();
    vec3 color = picture.rgb;
#ifdef SEE_THROUGH
    color /= max(picture.a, 1e-3);
#else
    picture.a = 1.0;
#endif
#ifdef BLOOM
    color += textureLod(u_bloom, v_uv, 0.0).rgb * u_finish.z;
#endif
    vec2 fromCentre = v_uv - 0.5;
    color *= 1.0 - dot(fromCentre, fromCentre) * u_finish.w;
    // A grain too fine to see breaks up the bands of the sky's gradient.
    float grain = fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403))) - 0.5;
    o_color = vec4(ToDisplay(ToneMap(color)) + grain / 255.0, picture.a);
}
