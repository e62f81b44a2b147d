#pragma once
// The effects folder's entry point: MirrorReflection (and its second name
// MirrorReflectionScript) and RuntimeEdit as scene-file types.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::effects {

void registerEffectComponents(Registry& registry);
void install(Runtime& runtime);

}  // namespace bayline::effects
