/*
 * Claims the shared instance if it is unset and allows two crashes below level index 20, one from
 * there on.
 */
#include "levelplay/getter.hpp"
#include "levelplay/level_index.hpp"

#include "platform/core/runtime.hpp"
#include "state/keys.hpp"

namespace bayline::levelplay {

Ref<Getter> Getter::instance;

void Getter::awake() {
    if (!instance) instance.reset(this);
    const int level = storedLevelIndex(runtime());
    crashcount = level < kFirstStrictLevel ? 2 : 1;
}

}  // namespace bayline::levelplay
