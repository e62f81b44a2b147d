#pragma once
// The i18n folder's entry point: the label translator and the language picker as
// scene-file types, with their designer-set fields and operations.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::i18n {

void registerI18nComponents(Registry& registry);

// Registers the folder's components.
void install(Runtime& runtime);

}  // namespace bayline::i18n
