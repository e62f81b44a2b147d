#include "platform/render/gl_shaders.hpp"

namespace bayline::render::gl::shaders {

// The car-paint layers, in the lit fragment shader of the "CarPaint" variants. From the
// bottom: the base paint, shading to the secondary paint at grazing angles (fresnel two-
// tone); metallic flakes (FLAKES), cells of the body's own surface each tilted its own way
// and sparkling in the sun; five decals (DECALS), stripes and a door roundel in the decal
// colours, over the flakes or, with DECALS_Under, under them; a clear coat (REF) with its
// own highlight, a slightly rippled surface and a reflection of the sky, over the decals or,
// with REF_Under, under them. FLAKES, DECALS and REF are defined in front for each variant.
const char* const kCarPaintFunctions = R"(
uniform vec4 uPaintA;          // fresnel scale, fresnel exponent, flakes quantity, flakes size
uniform vec4 uPaintB;          // flakes metallic, flakes smoothness, flakes distance, flakes colour override
uniform vec4 uPaintC;          // reflection intensity, strength, exponent, blur
uniform vec4 uPaintD;          // clear coat smoothness, clear coat normal scale, decals under, reflection under
uniform vec4 uSecondaryPaint;  // linear; alpha: how much of it shows
uniform vec3 uFlakesColor;     // linear
uniform vec4 uReflectionColor; // linear; w: the override is on
uniform vec4 uDecalColor[5];   // linear; alpha: coverage
in vec3 vPaintPos;
in vec3 vPaintNormal;

struct PaintLayers {
    vec3 albedo;
    float decal;        // decal coverage 0..1
    float flake;        // flake coverage 0..1
    vec3 flakeNormal;
};

vec3 paintHash3(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.xxy + p.yxx) * p.zyx);
}

float band(float x, float from, float to) {
    float w = fwidth(x) + 1e-4;
    return smoothstep(from - w, from + w, x) * (1.0 - smoothstep(to - w, to + w, x));
}

// Coverage of each decal at this point of the body (metres from its centre, x across).
float decalCoverage(int i, vec3 p, vec3 n) {
    float side = step(0.6, abs(n.x));
    float top = step(0.4, n.y);
    float x = abs(p.x);
    if (i == 0) return band(x, -1.0, 0.14) * top;                        // centre stripe
    if (i == 1) return (band(x, 0.2, 0.25)) * top;                       // twin pinstripes
    if (i == 2) return band(p.y, -0.2, -0.12) * side;                    // lower side band
    if (i == 3) return band(p.y, 0.1, 0.13) * side;                      // side pinstripe
    float r = length(vec2(p.z - 0.3, p.y + 0.01));                       // door roundel
    return (1.0 - smoothstep(0.1, 0.1 + fwidth(r) + 1e-4, r)) * side;
}

PaintLayers paintLayers(vec3 n, vec3 v, vec3 albedo) {
    PaintLayers layers;
    float grazing = 1.0 - max(dot(n, v), 0.0);
    float twoTone = clamp(uPaintA.x * pow(grazing, max(uPaintA.y, 0.01)), 0.0, 1.0) * uSecondaryPaint.a;
    vec3 colour = mix(albedo, uSecondaryPaint.rgb, twoTone);
    layers.decal = 0.0;
    layers.flake = 0.0;
    layers.flakeNormal = n;
    vec3 decalColour = vec3(0.0);
#if DECALS
    {
        vec3 objectNormal = normalize(vPaintNormal);
        for (int i = 0; i < 5; ++i) {
            float a = decalCoverage(i, vPaintPos, objectNormal) * uDecalColor[i].a;
            decalColour = mix(decalColour, uDecalColor[i].rgb, a);
            layers.decal = max(layers.decal, a);
        }
    }
#endif
#if FLAKES
    {
        float size = mix(0.003, 0.04, clamp(uPaintA.w, 0.0, 1.0));
        vec3 cell = floor(vPaintPos / size);
        vec3 h = paintHash3(cell);
        float present = step(h.x, clamp(uPaintA.z, 0.0, 1.0));
        float fadeDistance = max(uPaintB.z, 1e-3);
        float fade = 1.0 - smoothstep(fadeDistance * 0.5, fadeDistance, length(uCameraPos - vWorldPos));
        layers.flake = present * fade;
        layers.flakeNormal = normalize(n + (paintHash3(cell + 17.0) - 0.5) * 1.4);
        if (uPaintD.z > 0.5) layers.decal *= 1.0 - layers.flake;   // decals under the flakes
    }
#endif
    layers.albedo = mix(colour, decalColour, layers.decal);
    return layers;
}

vec3 paintOver(vec3 colour, vec3 n, vec3 v, vec3 l, float shadow, PaintLayers layers) {
    float ndl = max(dot(n, l), 0.0);
#if FLAKES
    {
        vec3 tint = uPaintB.w > 0.5 ? uFlakesColor : mix(vec3(1.0), layers.albedo, 0.5);
        float power = exp2(10.0 * clamp(uPaintB.y, 0.0, 1.0) + 2.0);
        float visible = layers.flake * (1.0 - layers.decal);
        vec3 sparkle = specular(layers.flakeNormal, v, l, tint * mix(0.2, 1.5, clamp(uPaintB.x, 0.0, 1.0)), power);
        colour += sparkle * uSunColor * ndl * shadow * visible;
        colour += tint * skyColour(reflect(-v, layers.flakeNormal)) * 0.15 * visible * uPaintB.x;
    }
#endif
#if REF
    {
        vec3 ripple = (paintHash3(floor(vPaintPos * 60.0)) - 0.5) * clamp(uPaintD.y, 0.0, 1.0) * 0.15;
        vec3 coatN = normalize(n + ripple);
        float grazing = 1.0 - max(dot(coatN, v), 0.0);
        float fresnel = 0.04 + clamp(uPaintC.y, 0.0, 1.0) * pow(grazing, max(uPaintC.z, 0.01));
        vec3 sky = skyColour(reflect(-v, coatN));
        sky = mix(sky, mix(uHorizon, uZenith, 0.5), clamp(uPaintC.w, 0.0, 1.0));
        if (uReflectionColor.w > 0.5) sky = uReflectionColor.rgb * dot(sky, vec3(0.3333)) * 1.5;
        float coatPower = exp2(10.0 * clamp(uPaintD.x, 0.0, 1.0) + 3.0);
        vec3 coat = sky * fresnel * max(uPaintC.x, 0.0) + specular(coatN, v, l, vec3(0.25), coatPower) * uSunColor * ndl * shadow;
        float under = uPaintD.w > 0.5 ? 1.0 - layers.decal : 1.0;   // reflection under the decals
        colour += coat * under;
    }
#endif
    return colour;
}
)";

}  // namespace bayline::render::gl::shaders
