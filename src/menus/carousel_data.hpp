#pragma once
// What the level carousel shows about each level without building it, as the level
// builder writes it to assets/levels/carousel.json:
//   {"schemaVersion": 1, "levels": [{"index": 0, "layout": "Level_01", "name": "First Bay",
//     "description": "...", "difficulty": 1, "obstacles": 0, "movingObstacles": 0,
//     "checkpoints": 0, "reverseLegs": 0, ...}]}
// The bay's place frames the preview (preview_framing.hpp); the lot is ignored.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/field_declarations.hpp"
#include "platform/core/result.hpp"

namespace bayline {
class Assets;
}

namespace bayline::menus {

struct CarouselBay {
    glm::vec2 at{0.0f};   // ground x, z
    float heading = 0.0f;

    static void describeFields(FieldListOf<CarouselBay> auto& f) {
        f.field("at", &CarouselBay::at).field("heading", &CarouselBay::heading);
        f.ignoreUnknownFields();
    }
};

struct CarouselLevel {
    int index = 0;
    std::string name;
    std::string description;
    int difficulty = 1;   // 1 (easiest) .. 10
    int obstacles = 0;
    int movingObstacles = 0;
    int checkpoints = 0;
    int reverseLegs = 0;
    CarouselBay bay;

    static void describeFields(FieldListOf<CarouselLevel> auto& f) {
        f.required("index", &CarouselLevel::index).field("name", &CarouselLevel::name);
        f.field("description", &CarouselLevel::description).field("difficulty", &CarouselLevel::difficulty);
        f.field("obstacles", &CarouselLevel::obstacles).field("movingObstacles", &CarouselLevel::movingObstacles);
        f.field("checkpoints", &CarouselLevel::checkpoints).field("reverseLegs", &CarouselLevel::reverseLegs);
        f.field("bay", &CarouselLevel::bay);
        f.ignoreUnknownFields();
    }
};

struct CarouselLevels {
    static constexpr SchemaVersion kSchemaVersion{1};
    std::vector<CarouselLevel> levels;
    [[nodiscard]] const CarouselLevel* find(int index) const;

    static void describeFields(FieldListOf<CarouselLevels> auto& f) {
        f.required("levels", &CarouselLevels::levels).ignoreUnknownFields();
    }
};

// Read through readDataFile (data_file.hpp): indices and counts from 0.
[[nodiscard]] std::vector<FieldError> validate(const CarouselLevels& data);

// The shipped data, read once per asset set; a missing or bad file is logged once and
// gives no levels.
[[nodiscard]] std::shared_ptr<const CarouselLevels> carouselLevels(Assets& assets);

// The short line of what a level asks for ("Reverse in  •  3 checkpoints").
[[nodiscard]] std::string levelDetails(const CarouselLevel& level);
// The same in another language: words(key, English text, values) gives each piece.
using DetailWords = std::function<std::string(const std::string& key, const std::string& english,
                                              const std::vector<std::string>& values)>;
[[nodiscard]] std::string levelDetails(const CarouselLevel& level, const DetailWords& words);

}  // namespace bayline::menus
