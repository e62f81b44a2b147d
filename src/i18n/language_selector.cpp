/*
 * Carries the language choice between the drop-down list and the preference store. start sets the
 * list from the stored code; after that update reads the list every frame and stores its option's
 * code, so the list decides. The registered translator is then asked to translate, which loads the
 * stored language into the shared table once its own key is found.
 */
#include "i18n/language_selector.hpp"

#include <array>
#include <utility>

#include "i18n/i18n.hpp"
#include "i18n/i18n_text_translator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/dropdown.hpp"

namespace bayline::i18n {

namespace {

// Option texts in the order they are looked up.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kOptionCodes{{
    {"English", "en"}, {"German", "de"},  {"French", "fe"},  {"Hindi", "hi"},    {"Italian", "It"},
    {"Chinese", "ci"}, {"Russian", "re"}, {"Turkish", "tr"}, {"Japanese", "jp"},
}};

}  // namespace

// Matches the exact English names; an option worded otherwise has no code, and update then stores
// nothing.
std::string_view languageSelector::codeOfOption(std::string_view optionText) {
    for (const auto& [text, code] : kOptionCodes)
        if (text == optionText) return code;
    return {};
}

void languageSelector::start() {
    ui::Dropdown* list = language.get();
    if (!list) return;
    const std::string stored = runtime().prefs().getString(kLanguageKey);
    // The option's index is the code's place in kLanguageCodes: "de" selects option 2. An unknown
    // or empty code leaves the list as it was, and update goes by that option.
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (kLanguageCodes[i] == stored) list->setValueWithoutNotify(static_cast<int>(i));
}

void languageSelector::update() {
    ui::Dropdown* list = language.get();
    if (!list || list->value() < 0 || static_cast<std::size_t>(list->value()) >= list->options.size()) return;
    const std::string_view code = codeOfOption(list->options[static_cast<std::size_t>(list->value())]);
    if (code.empty()) return;
    PrefStore& prefs = runtime().prefs();
    if (prefs.getString(kLanguageKey) != code) prefs.setString(kLanguageKey, code);   // written only when it changes
    if (I18nTextTranslator* registered = I18n::of(runtime()).registeredTranslator()) registered->translate();
}

void languageSelector::onclick() {
    if (GameObject* main = mainpanel.get()) main->setActive(false);
    if (GameObject* panel = languageChangePanek.get()) panel->setActive(true);
}

}  // namespace bayline::i18n
