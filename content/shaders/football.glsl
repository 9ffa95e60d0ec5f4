// A ball's twelve dark pentagons and twenty light hexagons. They face the corners and the faces of an icosahedron,
// and a point lies on whichever panel is most nearly in its direction.
uniform vec4 _PatchColor;

const float PHI = 1.618034;

vec3 SortedDown(vec3 v) {
    float most = max(v.x, max(v.y, v.z)), least = min(v.x, min(v.y, v.z));
    return vec3(most, v.x + v.y + v.z - most - least, least);
}

vec4 Shade() {
    vec3 p = abs(normalize(v_local));
    vec3 pentagons = SortedDown((p + PHI * p.yzx) / 1.9021) * 0.974;
    vec3 hexagons = SortedDown((p * PHI + p.yzx / PHI) / 1.7321);
    vec3 nearest = SortedDown(vec3(hexagons.xy, (p.x + p.y + p.z) / 1.7321));

    float blur = length(fwidth(p)) * 0.3;
    float dark = smoothstep(-blur, blur, pentagons.x - nearest.x);
    float seam = 1.0 - smoothstep(0.004, 0.012 + blur, nearest.x - nearest.y);
    vec3 albedo = mix(v_color.rgb, _PatchColor.rgb, max(dark, seam * 0.45));
    return vec4(Hazed(Lit(albedo, v_world, Normal(), 0.5), v_world), v_color.a);
}
