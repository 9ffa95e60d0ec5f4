// Cords in a diamond mesh, on upright or level pieces. Far away they melt into a veil instead of shimmering.
uniform float _Mesh; // metres from cord to cord
uniform float _Cord; // and their thickness

vec4 Shade() {
    vec3 facing = abs(v_localNormal);
    vec2 place = facing.x > 0.5 ? v_local.zy : facing.y > 0.5 ? v_local.xz : v_local.xy;
    vec2 cell = vec2(place.x + place.y, place.x - place.y) * 0.7071 / _Mesh;

    vec2 pixel = fwidth(cell) + 1e-5;
    float share = _Cord / _Mesh;
    vec2 width = max(vec2(share), pixel);
    vec2 cords = clamp((width * 0.5 - abs(fract(cell) - 0.5)) / pixel + 0.5, 0.0, 1.0) * share / width;
    cords = mix(cords, vec2(share), smoothstep(0.25, 0.5, pixel));
    float cover = min(1.0, (cords.x + cords.y) * 1.5 + 0.03);
    return vec4(Hazed(Lit(v_color.rgb, v_world, vec3(0, 1, 0), 0.0), v_world), cover * v_color.a);
}
