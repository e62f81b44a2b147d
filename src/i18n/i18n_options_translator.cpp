/*
 * Keeps a drop-down list's options in step with the stored language. update asks the shared table
 * to load that language each frame, but the options are looked up again just when the table's code
 * differs from the one last shown.
 */
#include "i18n/i18n_options_translator.hpp"

#include "i18n/i18n.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/dropdown.hpp"

namespace bayline::i18n {

void I18nOptionsTranslator::start() { translate(); }

void I18nOptionsTranslator::update() {
    I18n& table = I18n::of(runtime());
    table.loadStoredLanguage();
    if (table.currentCode() != shownLanguage_) translate();
}

void I18nOptionsTranslator::translate() {
    I18n& table = I18n::of(runtime());
    // Noted before the list is looked for, so an object without a Dropdown does not come back here
    // every frame.
    shownLanguage_ = table.currentCode();
    auto* list = gameObject().getComponent<ui::Dropdown>();
    if (!list) return;
    bool changed = false;
    for (std::size_t i = 0; i < OptionIds.size() && i < list->options.size(); ++i) {
        if (OptionIds[i].empty()) continue;
        if (const std::string* text = table.find(OptionIds[i]); text && list->options[i] != *text) {
            list->options[i] = *text;
            changed = true;
        }
    }
    if (changed) list->refreshShownValue();
}

}  // namespace bayline::i18n
