#pragma once
// The device back key (escape) on a screen that has no pause or exit dialog of its own:
// when it goes down it closes the first shown object of `closeFirst` (an open dialog or
// page), and with none shown it runs the operations bound to `onBack`, as a back button
// would. A page whose own close button does more than hide it (it shows the controls it
// covered, say) names those operations at the same place in `closeWith`; they then run
// instead of the plain hide.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/handle.hpp"

namespace bayline::garage {

class BackKey final : public Component {
public:
    std::vector<Ref<GameObject>> closeFirst;
    std::vector<EventList> closeWith;   // by the index of closeFirst; may be shorter or hold empty lists
    EventList onBack;

    void update() override;
};

}  // namespace bayline::garage
