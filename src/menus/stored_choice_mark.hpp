#pragma once
// Marks the choice stored under a saved-state key among the buttons that make it: of
// `marks` (one object per choice, in index order) only the one at the stored index shows.
// It follows the store, so a choice shows from the first frame and the moment it changes,
// whoever wrote it. A stored index outside the list marks the entry its readers use.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class StoredChoiceMark final : public Component {
public:
    std::string key;                    // an int key of the saved state
    std::vector<Ref<GameObject>> marks;

    void onEnable() override;
    void update() override;

private:
    void refresh();
    std::optional<int> shownFor_;       // the stored value the marks show
};

}  // namespace bayline::menus
