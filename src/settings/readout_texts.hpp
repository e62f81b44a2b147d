#pragma once
// The texts of the settings' readouts, in one place for translation: the frame-time
// readout, the average frame rate label and the coin balance of the statistics panel.
namespace bayline::settings::texts {

inline constexpr const char* kFrameTime = "{:.1f} ms ({:.0f} fps)";   // milliseconds, frames a second
inline constexpr const char* kAverageFrameRate = "{} FPS";
inline constexpr const char* kCoins = "{} $";

}  // namespace bayline::settings::texts
