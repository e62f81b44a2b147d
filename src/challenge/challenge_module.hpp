#pragma once
// The challenge folder's entry point: the challenge manager, its bay and marker triggers
// and clock, the result and pause screens, the obstacle cars and the car spawner as
// scene-file types, and the attempt's result as a field of a run's end state.
namespace bayline {
class Registry;
class Runtime;
}  // namespace bayline

namespace bayline::challenge {

void registerChallengeComponents(Registry& registry);

void install(Runtime& runtime);

}  // namespace bayline::challenge
