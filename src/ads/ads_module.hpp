#pragma once
// The ads folder's entry point: the ad manager, the audience-network wrappers and the ad
// overlay as scene-file types, with their designer-set fields, the working state the
// console reads and their operations.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::ads {

void registerAdsComponents(Registry& registry);

// Registers the folder's components.
void install(Runtime& runtime);

}  // namespace bayline::ads
