/*
 * Lets code fill labels and texts through the shared table. A label's key and values live in the
 * translator on its object, which goes on applying them; setUntranslated takes the key away again,
 * while text returns a string that does not follow a later language change.
 */
#include "i18n/labels.hpp"

#include "i18n/i18n.hpp"
#include "i18n/i18n_text_translator.hpp"
#include "i18n/language_table.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::i18n {

void setLabel(ui::Text* label, const std::string& key, std::vector<std::string> values) {
    if (!label) return;
    GameObject& object = label->gameObject();
    auto* translator = object.getComponent<I18nTextTranslator>();
    if (!translator)
        translator = static_cast<I18nTextTranslator*>(&object.attach(std::make_unique<I18nTextTranslator>(), "I18nTextTranslator"));
    translator->TextId = key;
    translator->Args = std::move(values);
    translator->translate();   // shown at once, not only from the next frame
}

void setUntranslated(ui::Text* label, std::string text) {
    if (!label) return;
    // With an empty TextId translate returns at once; otherwise the translator's next update could
    // write the table's text over this one.
    if (auto* translator = label->gameObject().getComponent<I18nTextTranslator>()) translator->TextId.clear();
    label->text = std::move(text);
}

std::string text(Runtime& runtime, const std::string& key, const std::string& fallback, const std::vector<std::string>& values) {
    const std::string* entry = I18n::of(runtime).find(key);
    return fillPlaceholders(entry ? *entry : fallback, values);
}

}  // namespace bayline::i18n
