/*
 * Multiplies colour by tint channel by channel, alpha included, so a translucent tint fades the
 * graphic too.
 */
#include "platform/ui/graphic.hpp"

namespace bayline::ui {

Color Graphic::drawnColor() const {
    return Color{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace bayline::ui
