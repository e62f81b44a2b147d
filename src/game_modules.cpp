#include "game_modules.hpp"

namespace bayline {

std::vector<app::ModuleInstaller> gameModules() {
    return {};
}

}  // namespace bayline
