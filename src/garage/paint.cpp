/*
 * Turns a stored palette index into a colour on a car's own material copies, and stores a new
 * index when a picker is used. A loader paints at creation from the saved state; a picker writes
 * the index, then calls paint on the displayed car's loader directly, with a colour from its own
 * palette. The two sides share the key that their subclasses build, so both overrides for a kind
 * must return the same key.
 */
#include "garage/paint.hpp"

#include <algorithm>

#include "garage/leaving_scene.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/parse_number.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

namespace keys = state::keys;

void PaintLoader::awake() {
    if (const auto colour = storedColour()) paint(*colour);
}

std::optional<int> PaintLoader::carNumber() const { return parseNumber<int>(CarID); }

std::optional<Color> PaintLoader::storedColour() const {
    const auto car = carNumber();
    if (!car) return std::nullopt;
    const int stored = runtime().prefs().getInt(key(*car));
    // Both limits apply: with five colours a stored 6 is refused by the palette size, and with ten
    // colours a stored 8 is refused by kPaletteEntries. The sign is tested first because a
    // negative number cast to size_t would become huge.
    if (stored < 0 || stored >= kPaletteEntries || static_cast<std::size_t>(stored) >= Colors.size()) {
        if (stored != 0) log::warn("garage", "{} holds {}, outside the palette; the car keeps its designed colour", key(*car), stored);
        return std::nullopt;
    }
    return Colors[static_cast<std::size_t>(stored)];
}

void PaintLoader::paint(const Color& colour) {
    // The renderers are searched once and the matching copies kept, so later calls only recolour
    // them. While mat is empty, collected_ stays false and a later call can still search.
    if (!collected_ && mat) {
        // Hidden parts (a spoiler not fitted yet) are painted too, so they match once shown.
        for (render::MeshRenderer* renderer : gameObject().getComponentsInChildren<render::MeshRenderer>(true)) {
            const auto& shared = renderer->sharedMaterials();
            for (std::size_t slot = 0; slot < shared.size(); ++slot)
                if (shared[slot] == mat) painted_.push_back(renderer->materials()[slot]);
        }
        collected_ = true;
    }
    for (const auto& material : painted_) material->setColor(colour);
}

std::vector<std::string> PaintLoader::checkLimits() const {
    std::vector<std::string> problems;
    if (!carNumber() || *carNumber() < 0) problems.push_back("CarID must be the car number in decimal, not \"" + CarID + "\"");
    if (Colors.empty()) problems.push_back("Colors needs at least one colour");
    if (!mat) problems.push_back("mat must name the material to paint");
    return problems;
}

std::string ColorLoader::key(int car) const { return keys::carColor(car); }
std::string NeonColorLoader::key(int car) const { return keys::neonColor(car); }

void PalettePicker::SetColor(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= Colors.size()) {
        log::error("garage", "colour {} is not in the picker's palette of {}", id, Colors.size());
        return;
    }
    // Without a VehicleSelect in the scene the stored number is used, with a negative one raised
    // to 0.
    int car = std::max(0, runtime().prefs().getInt(keys::CarId));
    if (const auto* browser = runtime().findObjectOfType<VehicleSelect>())
        car = VehicleSelect::storedCar(runtime().prefs(), browser->vehicles.size());
    // The choice is stored before a loader is looked for, so it is kept even when no car is on
    // display.
    runtime().prefs().setInt(key(car), id);
    if (PaintLoader* loader = displayedLoader()) loader->paint(Colors[static_cast<std::size_t>(id)]);
}

std::string ColorPicker::key(int car) const { return keys::carColor(car); }
std::string NeonColorPicker::key(int car) const { return keys::neonColor(car); }

PaintLoader* ColorPicker::displayedLoader() const {
    for (GameObject* car : runtime().findAllWithTag("Player"))
        if (!leavingScene(*car))
            if (auto* loader = car->getComponentInChildren<ColorLoader>()) return loader;
    return nullptr;
}

// The loader must sit on the tagged object itself here, while ColorPicker also searches the
// children of the tagged car.
PaintLoader* NeonColorPicker::displayedLoader() const {
    for (GameObject* neon : runtime().findAllWithTag("Neon"))
        if (!leavingScene(*neon))
            if (auto* loader = neon->getComponent<NeonColorLoader>()) return loader;
    return nullptr;
}

}  // namespace bayline::garage
