/*
 * Holds the GLSL text for drawing a frame: lit meshes, their depth as seen from a light, the sky,
 * flat UI rectangles and post effects. The strings of a vertex and fragment pair meet through the
 * names and types of their out and in variables, so both sides must change together. The lit and
 * sky shaders share the colour and sky functions, so distant haze ends in the same uHorizon that
 * the sky shows where it meets the ground. The strings hold no #version line and do not define the
 * switches they test with #if, so both must be put before the text when it is compiled.
 */
#include "platform/render/gl_shaders.hpp"

namespace bayline::render::gl::shaders {

// Colours arrive in display (gamma) space as designers pick them; lighting runs in linear
// space (gamma 2, cheap on phones) and the result goes back to display space with a soft
// shoulder, so highlights roll off instead of clipping.
#define BAYLINE_COLOUR_SPACE                                                              \
    "vec3 toLinear(vec3 c) { c = max(c, vec3(0.0)); return c * c; }\n"                    \
    "vec3 toDisplay(vec3 c) {\n"                                                          \
    "    vec3 over = max(c - vec3(0.8), vec3(0.0));\n"                                     \
    "    c = min(c, vec3(0.8)) + over / (vec3(1.0) + over * 5.0);\n"                       \
    "    return sqrt(c);\n"                                                               \
    "}\n"

// The sky seen along a direction: zenith to horizon above, a hazy ground colour below.
#define BAYLINE_SKY                                                                       \
    "uniform vec3 uZenith;\n"                                                             \
    "uniform vec3 uHorizon;\n"                                                            \
    "uniform vec3 uGroundColor;\n"                                                        \
    "vec3 skyColour(vec3 d) {\n"                                                          \
    "    if (d.y >= 0.0) return mix(uHorizon, uZenith, pow(d.y, 0.6));\n"                 \
    "    return mix(uHorizon, uGroundColor, sqrt(min(-d.y * 4.0, 1.0)));\n"              \
    "}\n"

// VERTEX_COLOR is defined in front, as for the fragment shader: meshes built at run time
// carry a colour per vertex, the others do not.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if VERTEX_COLOR
layout(location = 3) in vec4 aColor;
out vec4 vColor;
#endif
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uTexST;
// 0: the mesh's own UVs. 1: world metres projected on each face (ground, paint): a texture
// tiles at the same size on every object whatever its scale. 2: the same on walls while
// roofs take the texel at the left edge half-way up (facades keep their windows off the roof).
uniform float uWorldUv;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
#if CAR_PAINT
out vec3 vPaintPos;
out vec3 vPaintNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#if CAR_PAINT
    // The paint's own place on the body in metres: flakes and decals stay put as the car moves.
    vPaintPos = aPosition * vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
    vPaintNormal = aNormal;
#endif
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec2 uv = aUv;
    if (uWorldUv > 0.5) {
        vec3 n = abs(vNormal);
        uv = n.y > max(n.x, n.z) ? world.xz : vec2(n.x > n.z ? world.z : world.x, world.y);
    }
    vUv = uv * uTexST.xy + uTexST.zw;
    if (uWorldUv > 1.5 && abs(vNormal.y) > 0.7) vUv = vec2(0.02, 0.5);
    vShadowPos = uShadowMatrix * world;
#if VERTEX_COLOR
    vColor = aColor;
#endif
    gl_Position = uViewProj * world;
}
)";

// SHADOW_MODE (0 none, 1 hard, 2 soft), UNLIT, MAIN_TEX, REFLECTION_TEX, POINT_LIGHTS and VERTEX_COLOR are defined in front for
// each variant: a software rasteriser runs both sides of a branch, so switched-off
// features must be compiled out rather than skipped.
const char* const kLitFragment = BAYLINE_COLOUR_SPACE BAYLINE_SKY R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
#if VERTEX_COLOR
in vec4 vColor;
#endif
layout(location = 0) out vec4 fragColor;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uSpecPower;   // exp2(10 * gloss + 1), worked out once per material
uniform float uMetallic;
uniform float uReflect;
uniform float uAlpha;
uniform sampler2D uReflectionTex;
uniform vec4 uViewport;

uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

const int kMaxPointLights = 4;
uniform int uPointCount;
uniform vec4 uPointPos[kMaxPointLights];
uniform vec4 uPointColor[kMaxPointLights];
uniform vec4 uPointSpot[kMaxPointLights];

#if SHADOW_MODE > 0
float sunShadow(vec3 n, vec3 l) {
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned away from the sun need more bias than those facing it.
    float bias = mix(0.0015, 0.0005, clamp(dot(n, l), 0.0, 1.0));
    p.z -= bias;
#if SHADOW_MODE == 1
    return texture(uShadowMap, p);
#else
    // Four filtered taps (each already blends 2x2 texels) give a soft edge.
    vec2 o = uShadowTexel * 0.9;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
    return sum * 0.25;
#endif
}
#endif

vec3 specular(vec3 n, vec3 v, vec3 l, vec3 specColour, float power) {
    vec3 h = normalize(l + v);
    float s = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.13;
    return specColour * s;
}

#if CAR_PAINT
CAR_PAINT_FUNCTIONS
#endif

void main() {
#if MAIN_TEX
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
#if VERTEX_COLOR
    base *= vColor;
#endif
    vec3 albedo = toLinear(base.rgb);
    float alpha = base.a * uAlpha;
    vec3 toCamera = uCameraPos - vWorldPos;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-4);
    vec3 colour;
#if UNLIT
    colour = albedo;
#else
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uSunDir;
        float ndl = max(dot(n, l), 0.0);
#if SHADOW_MODE > 0
        float shadow = ndl > 0.0 ? sunShadow(n, l) : 1.0;
#else
        float shadow = 1.0;
#endif
        float power = uSpecPower;
#if CAR_PAINT
        PaintLayers paint = paintLayers(n, v, albedo);
        albedo = paint.albedo;
#endif
        vec3 diffuseColour = albedo * (1.0 - 0.7 * uMetallic);
        vec3 specColour = mix(vec3(0.04), albedo, uMetallic) * uGloss + vec3(uReflect * 0.04);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        colour = diffuseColour * ambient;
        colour += (diffuseColour + specular(n, v, l, specColour, power)) * uSunColor * ndl * shadow;
#if POINT_LIGHTS
        for (int i = 0; i < kMaxPointLights; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPos[i].xyz - vWorldPos;
            float d = length(toLight);
            vec3 pl = toLight / max(d, 1e-4);
            float x = d / uPointPos[i].w;
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            float attenuation = window * window / (1.0 + 25.0 * x * x);
            if (uPointSpot[i].w > -1.5) {
                float cosAngle = dot(-pl, uPointSpot[i].xyz);
                attenuation *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.25), cosAngle);
            }
            float pndl = max(dot(n, pl), 0.0);
            colour += (diffuseColour + specular(n, v, pl, specColour, power)) * uPointColor[i].rgb * pndl * attenuation;
        }
#endif
        // The sky in glossy surfaces (tinted by the metal's colour), strongest at grazing
        // angles; car paint adds a clear coat of its own over that.
        float grazing = 1.0 - max(dot(n, v), 0.0);
        float grazing2 = grazing * grazing;
        float fresnel = grazing2 * grazing2 * grazing;
        vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
        vec3 reflection = (f0 + (vec3(1.0) - f0) * fresnel) * uGloss * uGloss + vec3(uReflect * (0.04 + 0.96 * fresnel));
        colour += skyColour(reflect(-v, n)) * reflection * mix(0.6, 1.0, shadow);
#if CAR_PAINT
        colour = paintOver(colour, n, v, l, shadow, paint);
#endif
#if REFLECTION_TEX
        vec2 screenUv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
        colour = mix(colour, toLinear(texture(uReflectionTex, screenUv).rgb), clamp(uReflect > 0.0 ? uReflect : 0.5, 0.0, 1.0));
#endif
    }
#endif
    colour += uEmission;
    // Haze towards the horizon, so the world fades into the sky instead of ending.
    float fogAmount = distance * uFogDensity;
    float fog = 1.0 - exp(-fogAmount * fogAmount);
    colour = mix(colour, uHorizon, fog);
    fragColor = vec4(toDisplay(colour), alpha);
}
)";

// Draws meshes from the light's side, reading just the position at location 0, the same slot the
// lit shader uses. The depth it leaves is what sunShadow compares against, so uLightViewProj and
// the lit shader's uShadowMatrix have to describe the same view. They differ in range: clip space
// here runs from -1 to 1, while sunShadow expects 0 to 1, so the shadow matrix also halves and
// adds 0.5, taking -1 to 0 and 0 to 0.5. If one changes without the other, shadows slide away from
// their casters. No UVs or alpha are read, so a see-through texel casts a solid shadow.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The body is empty because depth comes from the rasterised gl_Position, not from this stage; with
// the default depth range a clip-space z of 0 is stored as 0.5. The string still has to exist,
// since OpenGL ES does not link an ordinary drawing program without a fragment shader. Nothing is
// discarded and gl_FragDepth is not written, which leaves the GPU free to test depth early and
// keeps the pass cheap. No colour output is declared, so a colour buffer bound during this pass
// would receive undefined values unless colour writes are masked.
const char* const kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole viewport; the view direction per pixel comes from the
// inverse view-projection.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);   // on the far plane: drawn after the opaque meshes, it fills only what they left
}
)";

// Unprojects the pixel at the near and far planes and subtracts, so the camera's position cancels
// out and a direction remains. Each point is divided by its own w first; without that, perspective
// would bend the result. The max keeps pow away from negative bases, which GLSL leaves undefined.
// Facing the sun, s is 1 and adds 6.12 times uSunColor; about 8 degrees off, s is 0.99, the tight
// term has dropped below 0.001 and the wide glow still gives about 0.11. toDisplay's shoulder
// levels off at 1, so the bright disc does not clip. The depth test must accept equal values, as
// the triangle lies at depth 1.
const char* const kSkyFragment = BAYLINE_COLOUR_SPACE BAYLINE_SKY R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 colour = skyColour(d);
    float s = max(dot(d, -uSunDir), 0.0);
    colour += uSunColor * (pow(s, 900.0) * 6.0 + pow(s, 12.0) * 0.12);
    fragColor = vec4(toDisplay(colour), 1.0);
}
)";

// Takes positions in pixels and maps them to clip space by uScreen alone: on a 1920 wide screen x
// = 480 becomes 480 / 1920 * 2 - 1 = -0.5. Zero maps to -1, so y grows upwards. There is no model
// matrix, so any rotation must already be in aPosition, while aLocal stays in the rectangle's own
// unrotated axes for the rounded edge. With uHalf (50, 20) and radius 8, local (50, 0) gives
// distance 0, and the corner (50, 20) gives about 3.3, outside. The fade is centred on distance 0,
// so geometry ending exactly at uHalf shows just its inner half.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vLocal: pixels from the rectangle's centre. The edge is a signed distance to a rounded
// box, so corners stay smooth at any size and rotation. ROUNDED and FILL are defined in
// front: the variant for text leaves both out, as a software rasteriser would run them.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec2 uHalf;
uniform float uRadius;
uniform float uSoftness;
uniform float uGradient;
uniform int uFill;
uniform vec3 uFillParams;
const float kPi = 3.14159265;

float roundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

#if FILL
bool filledAway() {
    float amount = uFillParams.x;
    int origin = int(uFillParams.y);
    if (uFill == 1) return origin == 0 ? vUv.x > amount : vUv.x < 1.0 - amount;
    if (uFill == 2) return origin == 0 ? vUv.y > amount : vUv.y < 1.0 - amount;
    if (uFill == 3) {
        // Angle from the origin side (0 bottom, 1 right, 2 top, 3 left), clockwise or not.
        vec2 p = vUv - vec2(0.5);
        float start = -kPi / 2.0 + float(origin) * kPi / 2.0;
        float a = atan(p.y, p.x);
        float turn = uFillParams.z > 0.5 ? start - a : a - start;
        turn = mod(turn, 2.0 * kPi);
        return turn > amount * 2.0 * kPi;
    }
    return false;
}
#endif

void main() {
#if FILL
    if (uFill != 0 && filledAway()) discard;
#endif
    vec4 c = texture(uTex, vUv) * uColor;
#if ROUNDED
    if (uRadius > 0.0 || uSoftness > 0.0) {
        float d = roundedBox(vLocal, uHalf, uRadius);
        float aa = max(fwidth(d), 1e-4) * 0.75 + uSoftness;
        c.a *= 1.0 - smoothstep(-aa, aa, d);
    }
#endif
    c.rgb *= 1.0 + uGradient * clamp(vLocal.y / max(uHalf.y, 1.0), -1.0, 1.0);
    fragColor = c;
}
)";

// One triangle over the whole target, with texture coordinates 0..1 across it.
const char* const kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Bright pass at quarter size: four bilinear taps cover the 4x4 source pixels under each
// target pixel; what lies above the threshold (with a soft knee) is kept.
const char* const kBloomBrightFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;       // one source pixel in texture units
uniform float uThreshold;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float bright = max(c.r, max(c.g, c.b));
    const float knee = 0.2;
    float soft = clamp(bright - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float kept = max(soft, bright - uThreshold) / max(bright, 1e-4);
    fragColor = vec4(c * kept, 1.0);
}
)";

// Nine-tap Gaussian along uDirection (one pixel, in texture units) from five bilinear taps.
const char* const kBloomBlurFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uDirection;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    vec2 near = uDirection * 1.3846154;
    vec2 far = uDirection * 3.2307692;
    c += (texture(uSource, vUv + near).rgb + texture(uSource, vUv - near).rgb) * 0.3162162;
    c += (texture(uSource, vUv + far).rgb + texture(uSource, vUv - far).rgb) * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

// The frame with its effects: the glow screened on top (so it brightens without clipping),
// then the grade. BLOOM and GRADING are defined in front.
const char* const kPostCompositeFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
uniform float uTemperature;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignette;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
#if BLOOM
    vec3 glow = clamp(texture(uBloom, vUv).rgb * uBloomIntensity, 0.0, 1.0);
    c = vec3(1.0) - (vec3(1.0) - c) * (vec3(1.0) - glow);
#endif
#if GRADING
    c *= uExposure * vec3(1.0 + uTemperature, 1.0, 1.0 - uTemperature);
    c = (c - vec3(0.5)) * uContrast + vec3(0.5);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    vec2 d = vUv - vec2(0.5);
    c *= 1.0 - uVignette * smoothstep(0.1, 0.5, dot(d, d) * 2.0);
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace bayline::render::gl::shaders
