// Wraps a canvas shader, which defines `vec4 Shade()`: an sRGB colour with straight alpha.
#include "common/color.glsl"

uniform sampler2D u_texture;
uniform sampler2D u_texture2;
uniform float u_inWorld;

in vec2 v_position;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_color2;
in vec4 v_params;
in vec4 v_params2;
flat in vec4 v_clip;
out vec4 o_color;

#include SURFACE

void main() {
    vec4 color = Shade();
    vec2 inside = step(v_clip.xy, v_position) * step(v_position, v_clip.zw);
    o_color = vec4(mix(color.rgb, ToLinear(color.rgb) * 1.1, u_inWorld), color.a * inside.x * inside.y);
}
