uniform mat4 u_toScreen;

layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_color2;
layout(location = 4) in vec4 a_params;
layout(location = 5) in vec4 a_params2;
layout(location = 6) in vec4 a_clip;
layout(location = 7) in vec3 a_placed;

out vec2 v_position;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_color2;
out vec4 v_params;
out vec4 v_params2;
flat out vec4 v_clip;

void main() {
    v_position = a_position;
    v_uv = a_uv;
    v_color = a_color;
    v_color2 = a_color2;
    v_params = a_params;
    v_params2 = a_params2;
    v_clip = a_clip;
    gl_Position = u_toScreen * vec4(a_placed, 1);
}
