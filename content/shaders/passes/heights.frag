// One direction of the blur that turns the scenery's depth, seen from above, into smooth heights.
uniform sampler2D u_source;
uniform vec4 u_blur; // the step between taps; then what scales and shifts a tap into metres
in vec2 v_uv;
out vec4 o_color;

float Height(vec2 uv) { return textureLod(u_source, uv, 0.0).r * u_blur.z + u_blur.w; }

void main() {
    float centre = Height(v_uv);
    float sum = 0.0;
    for (int i = -3; i <= 3; ++i) {
        // A cliff nearby must not undo a wall, nor a tower count for more than a house.
        float rise = clamp(Height(v_uv + u_blur.xy * float(i)) - centre, -1.0, 4.0);
        sum += rise * float(4 - abs(i));
    }
    o_color = vec4(centre + sum / 16.0);
}
