#pragma once
// The menu's language panel: shows the stored language in a drop-down list, stores the
// player's choice under "lang" and makes every label follow it; also opens the panel.
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ui {
class Dropdown;
}

namespace bayline::i18n {

class languageSelector final : public Component {
public:
    Ref<ui::Dropdown> language;
    Ref<GameObject> mainpanel;
    Ref<GameObject> languageChangePanek;

    void start() override;
    void update() override;
    void onclick();

    // The table code of an option's text ("German" -> "de"), or empty.
    [[nodiscard]] static std::string_view codeOfOption(std::string_view optionText);
};

}  // namespace bayline::i18n
