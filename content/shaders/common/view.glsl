// What every shader knows of the view. The layout matches ViewUniforms in the renderer. Colours are linear.
const int MAX_LIGHTS = 8;
const int MAX_SHADOWED_LIGHTS = 4;

layout(std140) uniform View {
    mat4 u_viewProjection;
    mat4 u_toStillShadow;
    mat4 u_toMovingShadow;
    mat4 u_toVolume;      // the light volume is the cube from -1 to 1
    vec4 u_eye;           // w: game time
    vec4 u_toSun;         // w: the height that the height map counts from
    vec4 u_sunColor;
    vec4 u_skyLight;
    vec4 u_groundLight;
    vec4 u_zenithColor;
    vec4 u_horizonColor;
    vec4 u_hazeColor;
    vec4 u_haze;          // start, density, cloud cover, stars
    vec4 u_shadow;        // texel of the still map, of the moving map (0: no such map)
    vec4 u_heightMap;     // corner x and z, 1 / width, strength
    vec4 u_volumeAbove;   // w: 1 when there is a volume
    vec4 u_volumeBelow;   // w: the share of sunlight inside
    vec4 u_lightCount;
    vec4 u_lightPlace[MAX_LIGHTS]; // w: 1 / range squared; 0 for a directional light
    vec4 u_lightAim[MAX_LIGHTS];   // w: cosine of the outer cone
    vec4 u_lightColor[MAX_LIGHTS]; // w: 1 / (cosine of the inner cone - cosine of the outer)
    vec4 u_lightShadow[MAX_SHADOWED_LIGHTS]; // strength, blur
    mat4 u_toLightShadow[MAX_SHADOWED_LIGHTS];
};

#define TIME u_eye.w
