// Everything on the stage that is made of LEDs, in one mesh. A part's colour says what it is: red for the half-round
// screen, green for the dance floor, blue for a neon strip.
uniform vec4 _ColorA;
uniform vec4 _ColorB;
uniform vec4 _ColorC;
uniform vec4 _Beat;   // phase, kick, energy, time
uniform vec4 _Params; // mode, hype, master, flash
uniform vec4 _Bands0;
uniform vec4 _Bands1;
uniform vec4 _Bands2;
uniform vec4 _Countdown; // the share still to go, whether it shows

const float PI = 3.14159265;
const vec2 SCREEN_CENTER = vec2(0, 1.6);
const float SCREEN_RADIUS = 8.0;
const float PIXEL = 0.16, TILE = 1.25;

// Runs through the three colours once for each unit.
vec3 Palette(float t) {
    t = fract(t) * 3.0;
    vec3 color = mix(_ColorA.rgb, _ColorB.rgb, smoothstep(0.7, 1.0, t));
    color = mix(color, _ColorC.rgb, smoothstep(1.7, 2.0, t));
    return mix(color, _ColorA.rgb, smoothstep(2.7, 3.0, t));
}

float Band(float index) {
    int i = clamp(int(index), 0, 11);
    return i < 4 ? _Bands0[i] : i < 8 ? _Bands1[i - 4] : _Bands2[i - 8];
}

// Each pattern takes a point of the upper half of the unit disc.

float Sword(vec2 p) {
    p.x = abs(p.x);
    float blade = step(p.x, min(0.06, (p.y - 0.2) * 0.6)) * step(p.y, 0.6);
    float guard = step(p.x, 0.17) * step(abs(p.y - 0.62), 0.025);
    float grip = step(p.x, 0.025) * step(abs(p.y - 0.69), 0.07) + step(distance(p, vec2(0, 0.78)), 0.045);
    return Saturate(blade + guard + grip);
}

vec3 Idle(vec2 p) {
    float radius = length(p), turn = atan(p.y, p.x) / PI;
    float rays = smoothstep(0.4, 0.6, abs(fract(turn * 7.0 + _Beat.w * 0.06) * 2.0 - 1.0));
    vec3 color = _ColorC.rgb * vec3(1.0, 0.7, 1.6) * (0.25 + 0.9 * rays) * (1.3 - radius);
    color = mix(color, _ColorB.rgb * (0.8 + 0.15 * sin(_Beat.w * 1.5)), Sword(p));
    // The countdown is a fuse along the rim.
    float fuse = step(abs(radius - 0.9), 0.045) * _Countdown.y;
    return mix(color, turn < _Countdown.x ? vec3(1.8, 0.9, 0.1) : vec3(0.03), fuse);
}

vec3 Equalizer(vec2 p) {
    float radius = length(p), fromTop = abs(atan(p.x, p.y)) / PI * 24.0;
    float reach = 0.32 + 0.66 * sqrt(Band(fromTop));
    float bar = step(abs(fract(fromTop) - 0.5), 0.36) * step(0.28, radius);
    vec3 color = Palette((radius - 0.28) * 1.25) * bar * (radius < reach ? 1.0 : 0.03);
    return color + _ColorA.rgb * step(radius, 0.17 + 0.07 * _Beat.y) * (0.5 + _Beat.y);
}

vec3 Rings(vec2 p) {
    float petals = 1.0 + 0.06 * (0.4 + _Params.y) * cos(atan(p.x, p.y) * 10.0 + _Beat.w * 2.0);
    float wave = length(p) * petals * 4.0 - _Beat.x;
    float ring = smoothstep(0.72 - 0.3 * _Beat.z, 0.95, fract(wave));
    return Palette(length(p) * 0.8 - _Beat.w * 0.2) * (0.03 + ring * (0.7 + 0.7 * _Beat.y));
}

vec3 Plasma(vec2 p) {
    float t = _Beat.w * 0.45;
    float field = sin(p.x * 3.5 + t) + sin(p.y * 5.0 - t * 1.3 + sin(p.x * 2.5 - t)) + sin(length(p) * 6.0 - t * 1.7);
    float glow = 0.5 + 0.5 * sin(field * 2.4);
    return Palette(field * 0.16 + t * 0.05) * (0.04 + glow * glow * (0.35 + 0.7 * _Beat.z));
}

float Gear(vec2 p, float size, float teeth, float spin) {
    float radius = length(p) / size, angle = atan(p.y, p.x) + spin / teeth;
    float rim = step(radius, 0.88 + 0.14 * smoothstep(-0.3, 0.3, sin(angle * teeth))) * step(0.66, radius);
    float spokes = step(radius, 0.7) * step(abs(sin(angle * 3.0)) * radius, 0.2);
    return Saturate(rim + spokes + step(radius, 0.26)) * step(0.11, radius);
}

vec3 Gears(vec2 p) {
    float spin = _Beat.w * 5.0;
    vec2 mirrored = vec2(abs(p.x), p.y);
    vec3 color = _ColorA.rgb * 0.22 * (1.1 - p.y) * (0.4 + _Beat.z);
    color = mix(color, _ColorB.rgb, Gear(p - vec2(0, 0.5), 0.38, 12.0, spin));
    color = mix(color, _ColorA.rgb, Gear(mirrored - vec2(0.57, 0.22), 0.28, 9.0, -spin));
    color = mix(color, _ColorC.rgb, Gear(mirrored - vec2(0.52, 0.66), 0.16, 6.0, -spin));
    return color * (0.6 + 0.6 * _Beat.y);
}

vec3 Pattern(vec2 p) {
    int mode = int(_Params.x + 0.5);
    return mode == 1 ? Equalizer(p) : mode == 2 ? Rings(p) : mode == 3 ? Plasma(p) : mode == 4 ? Gears(p) : Idle(p);
}

// The dark lines between square cells, which fade out before they would shimmer.
float Cells(vec2 p, float line) {
    vec2 edge = abs(fract(p) - 0.5);
    float blur = max(fwidth(p.x), fwidth(p.y));
    float inside = 1.0 - smoothstep(0.5 - line - blur, 0.5 - line + blur, max(edge.x, edge.y));
    return mix(inside, 1.0 - 3.0 * line, smoothstep(0.15, 0.4, blur));
}

vec3 Screen() {
    vec2 p = v_local.xy - SCREEN_CENTER;
    return Pattern(p / SCREEN_RADIUS) * 2.2 * (0.4 + 0.6 * Cells(p / PIXEL, 0.08));
}

// Waves spread over the tiles from the foot of the stage: on the beat in a lively song, and slowly otherwise.
vec3 Floor() {
    vec2 p = v_local.xz / TILE, tile = floor(p) + 0.5;
    float steps = abs(tile.x) + tile.y;
    int mode = int(_Params.x + 0.5);
    // Only a song with kicks is lively, which spares players who asked for less flashing.
    bool lively = mode != 0 && mode != 3 && _Beat.y > 0.0;
    float wave = fract(steps / 6.0 - (lively ? _Beat.x : _Beat.w * 0.12));
    vec3 color = mode == 0 ? 0.5 + 0.45 * cos(steps * 0.45 + vec3(0, 2.1, 4.2)) : Palette(steps / 18.0 - _Beat.w * 0.08);
    float lit = step(0.67, wave) * wave * wave;
    float level = mode == 0 ? 1.5 : 0.75 + _Beat.z * (0.7 + 0.6 * _Beat.y);
    return mix(vec3(0.03, 0.02, 0.09), color * level, lit) * Cells(p, 0.06);
}

vec3 Neon() {
    float along = abs(atan(v_local.x, v_local.y)) / PI;
    return Palette(v_local.z * 0.104 + along * 0.4 - _Beat.w * 0.15) * (1.7 + 1.6 * _Beat.y);
}

vec4 Shade() {
    vec3 light = v_color.r > 0.5 ? Screen() : v_color.g > 0.5 ? Floor() : Neon();
    vec3 glass = vec3(0.016, 0.013, 0.042) + LampLight(v_world, Normal()) * 0.25 * v_color.g;
    return vec4(Hazed(glass + light * _Params.z + _Params.w * v_color.r, v_world), 1);
}
