/*
 * Binds the type, field and operation names used in scene files to the three components here.
 * install passes the runtime's registry on to registerI18nComponents. The names are plain strings,
 * so renaming a C++ member leaves them untouched, while changing a string changes what a scene has
 * to say.
 */
#include "i18n/i18n_module.hpp"

#include "i18n/i18n_options_translator.hpp"
#include "i18n/i18n_text_translator.hpp"
#include "i18n/language_selector.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/dropdown.hpp"

namespace bayline::i18n {

void registerI18nComponents(Registry& registry) {
    registry.add<I18nTextTranslator>("I18nTextTranslator")
        .field("TextId", &I18nTextTranslator::TextId)
        .field("change", &I18nTextTranslator::change)
        .field("Args", &I18nTextTranslator::Args)
        .op("translate", &I18nTextTranslator::translate);

    // No operation is registered: this component translates by itself, from start and update.
    registry.add<I18nOptionsTranslator>("I18nOptionsTranslator").field("OptionIds", &I18nOptionsTranslator::OptionIds);

    registry.add<languageSelector>("languageSelector")
        .field("language", &languageSelector::language)
        .field("mainpanel", &languageSelector::mainpanel)
        .field("languageChangePanek", &languageSelector::languageChangePanek)
        .op("onclick", &languageSelector::onclick);
}

void install(Runtime& runtime) { registerI18nComponents(runtime.registry()); }

}  // namespace bayline::i18n
