#pragma once
// Shader sources of the GL backend, written once for GLSL 3.30 core and GLSL ES 3.00;
// gl::buildProgram puts the version header in front.
namespace bayline::render::gl::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Put in the lit fragment shader's CAR_PAINT_FUNCTIONS place for the car-paint variants.
extern const char* const kCarPaintFunctions;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// The image effects' passes over the drawn frame (image_effects.hpp).
extern const char* const kPostVertex;
extern const char* const kBloomBrightFragment;
extern const char* const kBloomBlurFragment;
extern const char* const kPostCompositeFragment;

}  // namespace bayline::render::gl::shaders
