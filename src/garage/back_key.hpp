#pragma once
// The device back key (escape) on a screen that has no pause or exit dialog of its own:
// when it goes down, the operations bound to `onBack` run, as a back button's would.
#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"

namespace bayline::garage {

class BackKey final : public Component {
public:
    EventList onBack;

    void update() override;
};

}  // namespace bayline::garage
