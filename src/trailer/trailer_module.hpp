#pragma once
// The trailer folder's entry point: Trailer, TrailerConnection and TrailerCamera as
// scene-file types.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::trailer {

void registerTrailerComponents(Registry& registry);
void install(Runtime& runtime);

}  // namespace bayline::trailer
