#pragma once
// The garage folder's entry point: the wallet, the scene utilities with the first-run
// defaults, the challenge level grid, the back key, the car browser, the upgrades and the
// garage scene helpers as scene-file types.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::garage {

void registerGarageComponents(Registry& registry);

// Registers the folder's components.
void install(Runtime& runtime);

}  // namespace bayline::garage
