#pragma once
// What game events ask of the ad manager. The ad manager may be missing (a scene started
// on its own, a build without ads): then each request is skipped.
namespace bayline::ads {

void showBanner();
void hideBanner();
void showSequence(int sequenceId);

}  // namespace bayline::ads
