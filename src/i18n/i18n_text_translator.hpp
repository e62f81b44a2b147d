#pragma once
// Sits on a label and shows the table's text for TextId every frame, so the label follows
// a language change within a frame without the scene loading again. "ISOCode" shows the
// device language's code. A label the game composes (a level number, a time) carries its
// values in Args; the table's text holds them as {0}, {1}.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace bayline::i18n {

class I18nTextTranslator final : public Component {
public:
    std::string TextId;
    bool change = false;   // set: not translated every frame (unless registered and picked)
    std::vector<std::string> Args;

    void awake() override;
    void update() override;
    void translate();
};

}  // namespace bayline::i18n
