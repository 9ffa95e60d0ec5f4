// Sun, sky, lamps and haze, for surface shaders.
uniform highp sampler2DShadow u_stillShadowMap;
uniform highp sampler2DShadow u_movingShadowMap;
uniform highp sampler2DShadow u_lampShadowMap;
uniform sampler2D u_heights;
uniform sampler2D u_noise;

// Four unrelated, smooth noises from 0 to 1, which repeat after one unit.
vec4 Noise(vec2 p) { return texture(u_noise, p); }

float ShadowFrom(highp sampler2DShadow map, vec3 p, float texel) {
    vec2 fromCentre = abs(p.xy - 0.5);
    float edge = max(fromCentre.x, fromCentre.y);
    if (edge > 0.5 || p.z > 1.0) return 1.0;
#ifdef SOFT_SHADOWS
    vec2 d = vec2(0.95, 0.4) * texel;
    float light = 0.25 * (textureLod(map, p + vec3(d.x, d.y, 0), 0.0) + textureLod(map, p + vec3(-d.y, d.x, 0), 0.0) +
                          textureLod(map, p - vec3(d.x, d.y, 0), 0.0) + textureLod(map, p - vec3(-d.y, d.x, 0), 0.0));
#else
    float light = textureLod(map, p, 0.0);
#endif
    return mix(light, 1.0, smoothstep(0.44, 0.5, edge));
}

// How much of the sun reaches a point. It is looked up a little off the surface, which would else shade itself.
float Sunlight(vec3 world, vec3 normal) {
    float light = 1.0;
    if (u_shadow.x > 0.0) {
        vec3 lifted = world + normal * (u_shadow.x * 520.0) + u_toSun.xyz * 0.06;
        light = ShadowFrom(u_stillShadowMap, (u_toStillShadow * vec4(lifted, 1)).xyz, u_shadow.x);
    }
#ifdef SOFT_SHADOWS
    if (u_shadow.y > 0.0) {
        vec3 lifted = world + normal * 0.08 + u_toSun.xyz * 0.08;
        light = min(light, ShadowFrom(u_movingShadowMap, (u_toMovingShadow * vec4(lifted, 1)).xyz, u_shadow.y));
    }
#endif
    return light;
}

// Darkens a point by how far the scenery round it, blurred, stands above it.
float Openness(vec3 world, vec3 normal) {
    vec2 uv = (world.xz + normal.xz * 0.9 - u_heightMap.xy) * u_heightMap.z;
    vec2 inside = step(abs(uv - 0.5), vec2(0.5));
    float height = world.y - u_toSun.w;
    float depth = max(textureLod(u_heights, uv, 0.0).r - height - 0.03, 0.0) * step(-100.0, height); // the map ends
    float strength = u_heightMap.w * (0.45 + 0.55 * abs(normal.y));
    return 1.0 - strength * inside.x * inside.y * depth / (0.9 + depth * (0.7 + 0.22 * depth)); // high things count less
}

float LampShadow(int lamp, vec3 lifted) {
#ifdef SOFT_SHADOWS
    if (lamp < MAX_SHADOWED_LIGHTS && u_lightShadow[lamp].x > 0.0) {
        vec4 p = u_toLightShadow[lamp] * vec4(lifted, 1);
        p.xyz /= max(p.w, 1e-3);
        vec3 blur = vec3(u_lightShadow[lamp].yy, 0);
        float light = textureLod(u_lampShadowMap, p.xyz + blur, 0.0) + textureLod(u_lampShadowMap, p.xyz - blur, 0.0);
        return mix(1.0, light * 0.5, u_lightShadow[lamp].x);
    }
#endif
    return 1.0;
}

vec3 LampLight(vec3 world, vec3 normal) {
    vec3 sum = vec3(0);
#ifdef LAMPS
    for (int i = 0; i < int(u_lightCount.x); ++i) {
        vec3 toLight = u_lightPlace[i].w > 0.0 ? u_lightPlace[i].xyz - world : -u_lightAim[i].xyz;
        float distance2 = max(dot(toLight, toLight), 1e-4);
        toLight *= inversesqrt(distance2);
        float reach = Saturate(1.0 - distance2 * u_lightPlace[i].w);
        float cone = Saturate((dot(-toLight, u_lightAim[i].xyz) - u_lightAim[i].w) * u_lightColor[i].w);
        float light = reach * reach * cone * cone * LampShadow(i, world + normal * 0.05 + toLight * 0.03);
        sum += u_lightColor[i].rgb * (light * Saturate(dot(normal, toLight) * 0.8 + 0.2));
    }
#endif
    return sum * 0.6;
}

// A soft, toy-like surface: light wraps round it, the sky catches its rim, and `gloss` adds a broad highlight.
vec3 Lit(vec3 albedo, vec3 world, vec3 normal, float gloss) {
    vec3 toEye = normalize(u_eye.xyz - world);
    float up = normal.y * 0.5 + 0.5;
    float facing = dot(normal, u_toSun.xyz);
    float open = Openness(world, normal);
    float sun = smoothstep(-0.1, 0.25, facing) * (0.62 + 0.38 * facing) * Sunlight(world, normal);
    // The sunny half of the sky is the brighter one, which keeps shaded walls apart.
    vec3 ambient = mix(u_groundLight.rgb, u_skyLight.rgb, up) * (1.0 + 0.1 * facing + 0.05 * normal.x) * open;

    if (u_volumeAbove.w > 0.0) {
        vec3 p = abs((u_toVolume * vec4(world, 1)).xyz);
        float inside = step(max(p.x, max(p.y, p.z)), 1.0);
        // Near two of the volume's sides at once is a corner of the room.
        vec3 side = smoothstep(0.55, 1.0, p);
        float corner = side.x * side.y + side.y * side.z + side.z * side.x;
        float shape = (1.0 - 0.2 * Saturate(corner)) * (1.0 + 0.09 * normal.x - 0.05 * normal.z);
        ambient = mix(ambient, mix(u_volumeBelow.rgb, u_volumeAbove.rgb, up) * shape, inside);
        sun *= mix(1.0, u_volumeBelow.w, inside);
    }

    vec3 sunlight = u_sunColor.rgb * sun * (0.55 + 0.45 * open);
    float rim = 1.0 - Saturate(dot(normal, toEye));
    rim *= rim * rim * (1.0 - normal.y * normal.y);
    float glint = Saturate(dot(normal, normalize(toEye + u_toSun.xyz)));
    glint = pow(glint, 14.0 + 50.0 * gloss) * gloss;
    return albedo * (ambient + sunlight + LampLight(world, normal)) + ambient * rim * (0.1 + 0.4 * gloss) +
           sunlight * glint * 0.7;
}

vec3 SkyColor(vec3 direction) {
    float height = max(direction.y, 0.0);
    vec3 sky = mix(u_horizonColor.rgb, u_zenithColor.rgb, 1.0 - exp2(-height * 4.2));
    return mix(sky, u_hazeColor.rgb, exp2(-height * 22.0));
}

float HazeAt(vec3 world) {
    return 1.0 - exp2(-max(distance(world, u_eye.xyz) - u_haze.x, 0.0) * u_haze.y);
}

// Distance first turns things blue, and only far away gives them the horizon's warm colour.
vec3 Hazed(vec3 color, vec3 world) {
    float haze = HazeAt(world);
    return mix(color, mix(u_horizonColor.rgb, u_hazeColor.rgb, haze * haze), haze);
}
