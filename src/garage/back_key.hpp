#pragma once
// The device back key (escape) on a screen that has no pause or exit dialog of its own:
// when it goes down it closes the first shown object of `closeFirst` (an open dialog), and
// with none shown it runs the operations bound to `onBack`, as a back button would.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/handle.hpp"

namespace bayline::garage {

class BackKey final : public Component {
public:
    std::vector<Ref<GameObject>> closeFirst;
    EventList onBack;

    void update() override;
};

}  // namespace bayline::garage
