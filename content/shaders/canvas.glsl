// Everything on a canvas: glyphs from a distance field, and rounded boxes that may carry a picture.
// One shader for both lets a whole screen be one draw call. engine/canvas/draw/painter.cpp fills in the vertices.

// v_params.xy counts in field units, so `pixel` is how much the field changes from one pixel to the next.
// v_params.z moves the outline outwards.
vec4 ShadeGlyph(float pixel) {
    float field = textureLod(u_texture, v_uv, 0.0).r;
    float ink = clamp((field - 0.5 + v_params.z) / pixel + 0.56, 0.0, 1.0);
    // Far away a pixel is wider than the field, whose end must still be clear.
    return vec4(v_color.rgb, v_color.a * ink * smoothstep(0.0, 0.08, field));
}

// Four samples across the pixel, because pictures are often drawn much smaller than they are.
vec4 Picture(vec2 uvPixel) {
    vec2 a = uvPixel * vec2(0.125, 0.375), b = uvPixel * vec2(0.375, -0.125);
    return 0.25 * (textureLod(u_texture2, v_uv + a, 0.0) + textureLod(u_texture2, v_uv - a, 0.0) +
                   textureLod(u_texture2, v_uv + b, 0.0) + textureLod(u_texture2, v_uv - b, 0.0));
}

// v_params is the place from the box's centre and its half size.
vec4 ShadeBox(float pixel, vec2 uvPixel) {
    float radius = v_params2.x, border = v_params2.y, blur = v_params2.z, sweep = v_params2.w;
    vec2 corner = abs(v_params.xy) - v_params.zw + radius;
    float depth = radius - length(max(corner, 0.0)) - min(max(corner.x, corner.y), 0.0);

    vec4 color = v_color;
    if (v_uv.x >= -1.0) color *= Picture(uvPixel);
    if (border > 0.0) {
        float inner = clamp((depth - border) / pixel + 0.5, 0.0, 1.0);
        float alpha = mix(v_color2.a, color.a, inner);
        color = vec4(mix(v_color2.rgb * v_color2.a, color.rgb * color.a, inner) / max(alpha, 1e-4), alpha);
    }
    color.a *= blur > 0.0 ? smoothstep(-blur, blur, depth) : clamp(depth / pixel + 0.5, 0.0, 1.0);
    if (sweep < 1.0) {
        // Clockwise from the top, measured from the middle of the sector so that both edges are smoothed alike.
        float halfAngle = sweep * 3.14159265;
        float offAxis = acos(clamp(dot(normalize(v_params.xy), vec2(sin(halfAngle), cos(halfAngle))), -1.0, 1.0));
        color.a *= clamp((halfAngle - offAxis) * length(v_params.xy) / pixel + 0.5, 0.0, 1.0);
    }
    return color;
}

vec4 Shade() {
    vec2 across = dFdx(v_params.xy), up = dFdy(v_params.xy);
    float pixel = max(sqrt((dot(across, across) + dot(up, up)) * 0.5), 1e-6);
    vec2 uvPixel = fwidth(v_uv);
    return v_params2.x < 0.0 ? ShadeGlyph(pixel) : ShadeBox(pixel, uvPixel);
}
