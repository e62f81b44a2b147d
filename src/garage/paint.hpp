#pragma once
// Body paint and neon underglow, chosen per car from fixed palettes in the garage.
//
// A loader sits on each car (ColorLoader on the car, NeonColorLoader on its neon object,
// tagged "Neon"). When the car is created it paints, with its own palette, every renderer
// under it drawn with the loader's material `mat`, and always on that renderer's own copy
// of the material: the asset is shared by every car that uses it for the whole run. Scene
// components that paint the car at their start (the level carousel's paint in the level
// flow) therefore paint over it. A stored index outside 0 to 7, or past a shorter palette,
// leaves the car as designed.
//
// A picker (garage panel) stores the choice for the car on display ("CarColor" / "NeonColor"
// + "CarID") and repaints that car at once with the picker's palette; an index outside the
// picker's palette is refused and stores nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace bayline::render {
class Material;
}

namespace bayline::garage {

class PaintLoader : public Component {
public:
    static constexpr int kPaletteEntries = 8;   // stored indices 0 to 7

    std::vector<Color> Colors;
    std::shared_ptr<render::Material> mat;
    std::string CarID = "0";                    // the car number as decimal text

    void awake() override;

    // Paints this loader's renderers (their own material copies) in `colour`.
    void paint(const Color& colour);
    // The palette entry the saved state picks for this car, if any.
    [[nodiscard]] std::optional<Color> storedColour() const;
    [[nodiscard]] std::optional<int> carNumber() const;

    [[nodiscard]] std::vector<std::string> checkLimits() const;

protected:
    [[nodiscard]] virtual std::string key(int car) const = 0;

private:
    std::vector<std::shared_ptr<render::Material>> painted_;   // this car's copies of `mat`
    bool collected_ = false;
};

class ColorLoader final : public PaintLoader {
protected:
    [[nodiscard]] std::string key(int car) const override;
};

class NeonColorLoader final : public PaintLoader {
protected:
    [[nodiscard]] std::string key(int car) const override;
};

class PalettePicker : public Component {
public:
    std::vector<Color> Colors;
    void SetColor(int id);

protected:
    [[nodiscard]] virtual std::string key(int car) const = 0;
    // The loader on the car on display.
    [[nodiscard]] virtual PaintLoader* displayedLoader() const = 0;
};

class ColorPicker final : public PalettePicker {
protected:
    [[nodiscard]] std::string key(int car) const override;
    [[nodiscard]] PaintLoader* displayedLoader() const override;
};

class NeonColorPicker final : public PalettePicker {
protected:
    [[nodiscard]] std::string key(int car) const override;
    [[nodiscard]] PaintLoader* displayedLoader() const override;
};

}  // namespace bayline::garage
