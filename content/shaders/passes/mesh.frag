// Wraps a surface shader, which defines `vec4 Shade()`: a linear colour with straight alpha.
#include "common/view.glsl"
#include "common/color.glsl"
#include "common/lighting.glsl"

in vec3 v_world;
in vec3 v_local;
in vec3 v_localNormal;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color; // the vertex's colour times the renderer's tint
out vec4 o_color;

vec3 Normal() { return normalize(gl_FrontFacing ? v_normal : -v_normal); }
vec3 ToEye() { return normalize(u_eye.xyz - v_world); }

#include SURFACE

void main() {
    o_color = max(Shade(), 0.0);
    o_color.a = min(o_color.a, 1.0);
}
