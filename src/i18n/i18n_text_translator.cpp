/*
 * Writes the shared table's text for TextId into the label on the same object, each frame unless
 * change is set. A completed lookup also loads the stored language, which is how a newly stored
 * code reaches the table from here.
 */
#include "i18n/i18n_text_translator.hpp"

#include "i18n/i18n.hpp"
#include "i18n/language_table.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::i18n {

void I18nTextTranslator::awake() { I18n::of(runtime()).offerTranslator(*this); }

void I18nTextTranslator::update() {
    if (!change) translate();
}

void I18nTextTranslator::translate() {
    auto* label = gameObject().getComponent<ui::Text>();
    if (!label || TextId.empty()) return;
    I18n& table = I18n::of(runtime());
    if (TextId == "ISOCode") {
        label->text = table.GetLanguage();
        return;
    }
    const std::string* text = table.find(TextId);
    if (!text) return;   // the label keeps its text; the table stays as it is
    if (Args.empty()) {
        if (label->text != *text) label->text = *text;
    } else {
        label->text = fillPlaceholders(*text, Args);
    }
    // Loaded after the label is written, so a switch made here shows from the next translate on.
    table.loadStoredLanguage();
}

}  // namespace bayline::i18n
