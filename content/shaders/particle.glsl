// Particles and trails. _Form picks the outline: 0 soft spot, 1 disc, 2 sparkle, 3 ring, 4 square, 5 streak.
uniform vec4 _Color;
uniform float _Form;
uniform float _Brightness;

float Coverage(vec2 p) {
    float radius = length(p);
    if (_Form < 0.5) return Saturate(1.0 - radius) * Saturate(1.0 - radius * radius);
    if (_Form < 1.5) return 1.0 - smoothstep(0.82, 1.0, radius);
    if (_Form < 2.5) return 1.0 - smoothstep(0.8, 1.0, pow(abs(p.x), 0.6) + pow(abs(p.y), 0.6));
    if (_Form < 3.5) return 1.0 - smoothstep(0.03, 0.14, abs(radius - 0.85));
    if (_Form < 4.5) return 1.0;
    return 1.0 - p.y * p.y;
}

vec4 Shade() {
    vec4 color = v_color * _Color;
    return vec4(color.rgb * _Brightness, color.a * Coverage(v_uv * 2.0 - 1.0));
}
