float Saturate(float x) { return clamp(x, 0.0, 1.0); }

vec3 ToLinear(vec3 c) { return c * (c * (c * 0.305306 + 0.682171) + 0.012523); }

vec3 ToDisplay(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

// Leaves the palette as it is, and rolls brighter light off towards white.
vec3 ToneMap(vec3 c) {
    const float KNEE = 0.76;
    vec3 over = max(c - KNEE, 0.0);
    float spill = max(max(c.r, max(c.g, c.b)) - 1.5, 0.0) * 0.12;
    return min(min(c, KNEE) + over / (1.0 + over * 3.4) + spill, 1.0);
}
