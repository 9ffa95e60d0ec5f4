// A goal's net swells round the place where it was hit, and swings back to rest.
uniform vec4 _Mouth;
uniform vec4 _HitPosition;
uniform float _HitTime;
uniform float _HitStrength;

vec3 Displace(vec3 world) {
    float age = max(TIME - _HitTime, 0.0);
    float swing = min(age * 25.0, 1.0) * exp(-2.2 * age) * cos(4.5 * age);
    vec3 fromHit = world - _HitPosition.xyz;
    vec3 outward = normalize(world - _Mouth.xyz + 1e-4);
    return world + outward * _HitStrength * 2.6 * swing * exp(-0.55 * dot(fromHit, fromHit));
}
