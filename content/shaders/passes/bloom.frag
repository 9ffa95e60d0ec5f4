// One step down or up the ladder of ever smaller pictures that spreads bright light.
uniform sampler2D u_source;
uniform vec4 u_blur; // the taps' offset; the brightness below which nothing spreads; the result's weight
in vec2 v_uv;
out vec4 o_color;

vec3 Tap(float x, float y) {
    vec3 color = min(textureLod(u_source, v_uv + u_blur.xy * vec2(x, y), 0.0).rgb, 12.0);
    float peak = max(color.r, max(color.g, color.b));
    return color * max(peak - u_blur.z, 0.0) / max(peak, 1e-3);
}

void main() {
    o_color = vec4((Tap(-1.0, -1.0) + Tap(1.0, -1.0) + Tap(-1.0, 1.0) + Tap(1.0, 1.0)) * 0.25 * u_blur.w, 1);
}
