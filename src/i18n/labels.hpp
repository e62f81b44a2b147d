#pragma once
// Labels the game fills in from code go through the table too: the label gets (or keeps)
// a translator showing `key` with the given values, so a composed label follows a
// language change like any other. `shown` is what the label shows while the table has no
// entry for the key (the English text, composed).
#include <string>
#include <vector>

#include "platform/core/handle.hpp"

namespace bayline {
class Runtime;
}
namespace bayline::ui {
class Text;
}

namespace bayline::i18n {

void setLabel(ui::Text* label, const std::string& key, std::vector<std::string> values = {});
inline void setLabel(const Ref<ui::Text>& label, const std::string& key, std::vector<std::string> values = {}) {
    setLabel(label.get(), key, std::move(values));
}

// A label that showed a table text shows a text of the game's own again (a price, a count).
void setUntranslated(ui::Text* label, std::string text);

// The table's text for key with the values filled in; `fallback` (filled in the same way)
// when the table has no such entry. For texts that are not a label of their own.
[[nodiscard]] std::string text(Runtime& runtime, const std::string& key, const std::string& fallback,
                               const std::vector<std::string>& values = {});

}  // namespace bayline::i18n
