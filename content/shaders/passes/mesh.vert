// Places every mesh, in the shadow passes too.
#include "common/view.glsl"
#include "common/color.glsl"

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec3 a_skin; // two bones, and the second one's weight in 255ths
layout(location = 5) in vec4 a_row0;
layout(location = 6) in vec4 a_row1;
layout(location = 7) in vec4 a_row2;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in float a_firstBone;

out vec3 v_world;
out vec3 v_local;
out vec3 v_localNormal;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

#ifdef SKINNED
uniform sampler2D u_bones;

mat3x4 Bone(float index) {
    int row = int(a_firstBone + index);
    ivec2 at = ivec2((row & 63) * 3, row >> 6);
    return mat3x4(texelFetch(u_bones, at, 0), texelFetch(u_bones, at + ivec2(1, 0), 0),
                  texelFetch(u_bones, at + ivec2(2, 0), 0));
}
#endif

// Keeps a normal upright on its surface under uneven scale, without inverting the matrix.
vec3 TurnNormal(mat3x4 rows, vec3 normal) {
    vec3 x = cross(rows[1].xyz, rows[2].xyz);
    vec3 y = cross(rows[2].xyz, rows[0].xyz);
    vec3 z = cross(rows[0].xyz, rows[1].xyz);
    return normal * mat3(x, y, z) * sign(dot(rows[0].xyz, x));
}

#include DISPLACE

void main() {
    vec3 position = a_position;
    vec3 normal = a_normal;
#ifdef SKINNED
    float weight = a_skin.z / 255.0;
    mat3x4 bone = Bone(a_skin.x) * (1.0 - weight) + Bone(a_skin.y) * weight;
    position = vec4(position, 1) * bone;
    normal = TurnNormal(bone, normal);
#endif
    mat3x4 toWorld = mat3x4(a_row0, a_row1, a_row2);
    v_local = a_position;
    v_localNormal = a_normal;
    v_normal = normalize(TurnNormal(toWorld, normal) + 1e-12);
    v_uv = a_uv;
    v_color = vec4(ToLinear(a_color.rgb), a_color.a) * a_tint;
    v_world = Displace(vec4(position, 1) * toWorld);
    gl_Position = u_viewProjection * vec4(v_world, 1);
}
