#pragma once
// Frame timing. Scaled values stop while timeScale is 0 (the pause); unscaled ones do not.

namespace bayline {

struct Time {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;   // physics step, in scaled seconds
    float deltaTime = 0.0f;         // scaled, this frame
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    // Accumulated in double so long runs do not drift (summing 1/60 in float does).
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    long frameCount = 0;
    bool inFixedStep = false;
    bool inEndOfFrame = false;      // true while end-of-frame sequences resume
};

}  // namespace bayline
