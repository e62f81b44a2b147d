#pragma once
// What game events ask of the ad manager. The ad manager object may be missing (a scene
// started on its own, a build without ads): then each request is skipped.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::ads {

// Implemented by the game's ad manager, which keeps itself across scene loads and
// registers here as the live instance.
class AdRequests : public Component {
public:
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSequence(int sequenceId) = 0;

    static Ref<AdRequests> Instance;
};

void showBanner();
void hideBanner();
void showSequence(int sequenceId);

}  // namespace bayline::ads
