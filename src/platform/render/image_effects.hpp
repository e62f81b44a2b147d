#pragma once
// Image effects on a camera's object, run by the renderer over the frame the screen's
// cameras drew, before the UI goes on top. Each works while its component is enabled on an
// active object; game code switches them with the enabled flag.
//
//   Bloom         pixels brighter than `threshold` glow into their surroundings: a bright
//                 pass at quarter size, blurred twice each way, added back times `intensity`
//   ColorGrading  a display-space grade: exposure, white balance (`temperature` warm above
//                 0, cool below), `contrast` around mid grey, `saturation`, and a `vignette`
//                 darkening the corners
#include "platform/core/component.hpp"

namespace bayline::render {

class Bloom final : public Component {
public:
    float threshold = 0.8f;   // display-space brightness where glowing starts
    float intensity = 0.8f;
};

class ColorGrading final : public Component {
public:
    float exposure = 1.05f;
    float temperature = 0.06f;
    float contrast = 1.12f;
    float saturation = 1.2f;
    float vignette = 0.3f;
};

}  // namespace bayline::render
