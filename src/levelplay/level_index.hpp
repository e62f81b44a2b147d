#pragma once
// The chosen level-play level as the level scene's rules read it.
namespace bayline {
class Runtime;
}

namespace bayline::levelplay {

// "CurrentLevel" held to the level scene's layouts (one warning when the save is out of
// range); the stored value as it is where no level manager exists (test scenes).
[[nodiscard]] int storedLevelIndex(Runtime& runtime);

}  // namespace bayline::levelplay
