#pragma once
// One level's card in the carousel: its name, what it asks of the player and how hard it
// is, filled from the level data when the card first shows (at once, so a card never
// shows a frame without its texts).
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Image;
class Text;
}  // namespace bayline::ui

namespace bayline::menus {

class LevelCard final : public Component {
public:
    int index = 0;                 // level index
    Ref<ui::Text> title;
    Ref<ui::Text> description;
    Ref<ui::Text> details;
    Ref<ui::Image> difficultyBar;  // a filled image: difficulty / 10
    Ref<ui::Text> unaided;         // shows unaidedText once the level was parked without "Show me"
    std::string unaidedText;

    void awake() override;
    void update() override;   // the details again after a language change

    static constexpr int kHardest = 10;

private:
    void showDetails();
    std::string detailsLanguage_;   // the table the details were composed in
};

}  // namespace bayline::menus
