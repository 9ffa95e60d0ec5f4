// A landscape in oils, 4 by 3: a windmill among sunflowers, or with _Town the giant sword among roofs.
uniform vec4 _Sky;
uniform vec4 _Horizon;
uniform vec4 _Hills;
uniform vec4 _Field;
uniform float _Town;

const vec3 CREAM = vec3(1.0, 0.9, 0.72);
const vec3 BRICK = vec3(0.62, 0.11, 0.07);
const vec3 GOLD = vec3(1.0, 0.62, 0.04);

// Lays a colour wherever the distance is negative.
void Daub(inout vec3 canvas, vec3 color, float distance) {
    canvas = mix(color, canvas, smoothstep(-0.008, 0.008, distance));
}

float Slab(vec2 p, vec2 halfSize) {
    vec2 outside = abs(p) - halfSize;
    return max(outside.x, outside.y);
}

float Peak(vec2 p, float halfWidth, float height) {
    return max(-p.y, abs(p.x) - halfWidth * (1.0 - p.y / height));
}

void Windmill(inout vec3 canvas, vec2 p) {
    Daub(canvas, CREAM * (0.85 - p.x * 0.9), max(Peak(p, 0.26, 1.9), p.y - 0.75));
    Daub(canvas, BRICK, Peak(p - vec2(0, 0.73), 0.22, 0.3));
    Daub(canvas, BRICK * 0.4, Slab(p - vec2(0, 0.1), vec2(0.05, 0.1)));
    vec2 sail = mat2(0.82, 0.57, -0.57, 0.82) * (p - vec2(0, 0.72));
    sail = abs(sail.x) > abs(sail.y) ? sail * sign(sail.x) : vec2(sail.y, -sail.x) * sign(sail.y);
    Daub(canvas, vec3(1), Slab(sail - vec2(0.42, 0.06), vec2(0.26, 0.06)));
    Daub(canvas, BRICK * 0.3, Slab(sail, vec2(0.7, 0.012)));
}

void Town(inout vec3 canvas, vec2 p) {
    Daub(canvas, vec3(0.8, 0.88, 1.0) - step(0.0, p.x) * 0.25, Slab(p - vec2(0, 0.55), vec2(0.09, 0.55)));
    Daub(canvas, BRICK, Slab(p - vec2(0, 1.25), vec2(0.04, 0.15)));
    Daub(canvas, GOLD, min(Slab(p - vec2(0, 1.1), vec2(0.27, 0.04)), length(p - vec2(0, 1.43)) - 0.07));
    for (float i = -3.0; i < 3.0; i++) {
        vec2 house = p - vec2(i * 0.42 + (i < 0.0 ? 0.0 : 0.42), 0.1 - abs(i) * 0.04);
        Daub(canvas, mix(CREAM, 0.6 + 0.4 * sin(i * 2.0 + vec3(0, 2, 4)), 0.6), Slab(house, vec2(0.17, 0.2)));
        Daub(canvas, BRICK, Peak(house - vec2(0, 0.2), 0.23, 0.2));
        Daub(canvas, _Sky.rgb * 0.5, Slab(house - vec2(0, 0.03), vec2(0.045, 0.06)));
    }
}

void FlowerRow(inout vec3 canvas, vec2 p, float height, float spacing) {
    float column = floor(p.x / spacing + height * 9.0);
    vec2 q = vec2(fract(p.x / spacing + height * 9.0) - 0.5, (p.y - height) / spacing - 0.22 * sin(column * 2.4));
    Daub(canvas, vec3(0.06, 0.25, 0.07), Slab(q + vec2(0, 0.8), vec2(0.035, 0.8)) * spacing);
    Daub(canvas, mix(GOLD, vec3(1.0, 0.4, 0.55), _Town), (length(q) - 0.36 - 0.07 * cos(atan(q.y, q.x) * 11.0)) * spacing);
    Daub(canvas, mix(BRICK * 0.25, GOLD, _Town), (length(q) - 0.16) * spacing);
}

vec4 Shade() {
    vec2 p = v_uv * vec2(4, 3);
    p += (Noise(p * 0.8).xy - 0.5) * 0.03;

    vec2 fromSun = p - vec2(1.0, 2.05);
    float swirl = Noise(vec2(length(fromSun) * 1.1, acos(normalize(fromSun).y) * 0.16)).x;
    vec3 canvas = mix(_Horizon.rgb, _Sky.rgb, Saturate((p.y - 1.5) / 1.4 + (swirl - 0.5) * 0.5));
    canvas = mix(canvas, CREAM, 0.7 * exp(-dot(fromSun, fromSun) * 2.5) * (0.5 + swirl));
    Daub(canvas, vec3(1.0, 0.95, 0.6), length(fromSun) - 0.28);

    float strokes = 0.8 + 0.4 * Noise(vec2(p.x * 0.3, p.y * 1.6 + sin(p.x * 2.0) * 0.3)).x;
    Daub(canvas, mix(_Hills.rgb, _Horizon.rgb, 0.3) * strokes, p.y - 1.55 - 0.16 * sin(p.x * 2.2 + 2.0));
    Daub(canvas, _Hills.rgb * 0.8 * strokes, p.y - 1.3 - 0.12 * sin(p.x * 1.6 - 0.4));
    Daub(canvas, _Field.rgb * strokes, p.y - 1.02 - 0.2 * sin(p.x * 0.9 - 1.0));
    if (_Town > 0.5) Town(canvas, p - vec2(2.4, 1.1)); else Windmill(canvas, p - vec2(2.85, 1.15));
    Daub(canvas, vec3(0.2, 0.42, 0.12) * strokes, p.y - 0.62 - 0.08 * sin(p.x * 1.7));
    FlowerRow(canvas, p, 0.72, 0.2);
    FlowerRow(canvas, p, 0.5, 0.31);
    FlowerRow(canvas, p, 0.21, 0.47);

    // Its own light, so that it glows in a shady gallery. Ripples show as a sheen on their slopes.
    float sheen = Normal().y * 1.1;
    return vec4(Hazed(canvas * max(0.9 + sheen, 0.35) + max(sheen, 0.0) * 0.5, v_world), 1);
}
