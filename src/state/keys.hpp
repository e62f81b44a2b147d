#pragma once
// Every saved-state key of the game, spelled once. Components name keys only through these
// constants and builders, so a typo is a compile error instead of a setting that silently
// never loads. Every read passes the zero default: a key never written reads as 0, 0.0 or
// "", and the game relies on that (level 0 is the level chosen when nothing was saved).
#include <cstdint>
#include <string>
#include <string_view>

namespace bayline::state {

// Value conventions. Most yes/no flags store kYes (3): ownership, "FirstRun", the settings
// switches, "amplifyColor", "AmbientSound". "Sound", the "Level"+n unlock keys,
// "ToLevelSelection" and "Restart" store kOn (1) instead. Readers compare for equality.
inline constexpr std::int32_t kYes = 3;
inline constexpr std::int32_t kNo = 0;
inline constexpr std::int32_t kOn = 1;
inline constexpr std::int32_t kOff = 0;

namespace keys {

// Level play and menus.
inline constexpr std::string_view CurrentLevel = "CurrentLevel";          // int, level index
inline constexpr std::string_view CurrentColor = "CurrentColor";          // int, index into the car colours
inline constexpr std::string_view ToLevelSelection = "ToLevelSelection";  // int, kOn: open the level list
inline constexpr std::string_view Restart = "Restart";                    // int, kOn: open the pause panel

// Sound.
inline constexpr std::string_view Sound = "Sound";        // int, kOn / kOff
inline constexpr std::string_view Volume = "Volume";      // float, music volume 0..1
inline constexpr std::string_view Firstime = "firstime";  // float, 1.0 once the sound defaults ran

// Driving input.
inline constexpr std::string_view ControlType = "ControlType";  // int, 0 wheel, 1 arrows, 3 tilt

// Parking challenge.
inline constexpr std::string_view LevelId = "LevelID";    // int, challenge level to play
inline constexpr std::string_view LevelNum = "LevelNum";  // int, unlocked challenge levels
inline constexpr std::string_view TotalPassed = "TotalPassed";
inline constexpr std::string_view TotalFailed = "TotalFailed";
inline constexpr std::string_view PassedLevels = "PassedLevels";
inline constexpr std::string_view TotalCollisions = "TotalCollisions";

// Garage and economy.
inline constexpr std::string_view FirstRun = "FirstRun";  // int, kYes once the garage defaults ran
inline constexpr std::string_view Coins = "Coins";        // int, the wallet
inline constexpr std::string_view LevelXp = "LevelXP";    // int, experience points
inline constexpr std::string_view CarId = "CarID";        // int, vehicle shown and driven
inline constexpr std::string_view Sea = "Sea";            // int, kYes, written at first run only

// Settings; the switches store kYes / kNo, the others are drop-down indices.
inline constexpr std::string_view AmbientSound = "AmbientSound";
inline constexpr std::string_view Shaft = "Shaft";
inline constexpr std::string_view ColorGrading = "colorGrading";
inline constexpr std::string_view ShowFps = "ShowFPS";
inline constexpr std::string_view Bloom = "Bloom";
inline constexpr std::string_view VSync = "vSync";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Resolution = "Resolution";
inline constexpr std::string_view AntiAliasing = "AntiAliasing";
inline constexpr std::string_view TextureSampler = "TextureSampler";
inline constexpr std::string_view AmplifyColor = "amplifyColor";  // int, kYes: camera bloom at start

// Language and advertising.
inline constexpr std::string_view Lang = "lang";            // string, language code; "" = default table
inline constexpr std::string_view AdmobGdpr = "AdmobGdpr";  // int, 1 = non-personalised ads

// Composed keys: the word and the decimal number with no separator and no leading zeros
// (level 5 is "Level5"); garage part keys put the car number first ("2Ring5").
[[nodiscard]] std::string level(int n);        // int, kOn: level n unlocked in the carousel
[[nodiscard]] std::string minutes(int level);  // float, best remaining time, minutes part
[[nodiscard]] std::string seconds(int level);  // float, best remaining time, seconds part
[[nodiscard]] std::string star(int level);     // int, stars of the latest scored pass
// int, kYes once "Show me" drove the car in that level (level index); the challenge's own
// for its level index.
[[nodiscard]] std::string showMeLevel(int level);
[[nodiscard]] std::string showMeChallenge(int level);
// int, kYes once the level (level-play index) was parked in a run without "Show me"; the
// challenge's own for its level index.
[[nodiscard]] std::string parkedUnaided(int level);
[[nodiscard]] std::string parkedUnaidedChallenge(int level);

[[nodiscard]] std::string carOwned(int car);   // int, kYes: "Car"+c
[[nodiscard]] std::string carColor(int car);   // int, paint colour index 0..7
[[nodiscard]] std::string neonColor(int car);  // int, neon colour index 0..7
[[nodiscard]] std::string engine(int car);     // int, upgrade level 0..10
[[nodiscard]] std::string speed(int car);      // int, upgrade level 0..10
[[nodiscard]] std::string brake(int car);      // int, upgrade level 0..10

[[nodiscard]] std::string ring(int car, int item);     // int, kYes: rim item owned
[[nodiscard]] std::string ringId(int car);             // int, rim item selected
[[nodiscard]] std::string roof(int car, int item);     // int, kYes: roof item owned
[[nodiscard]] std::string roofId(int car);             // int, roof item selected
[[nodiscard]] std::string spoiler(int car, int item);  // int, kYes: spoiler item owned
[[nodiscard]] std::string spoilerId(int car);          // int, spoiler item selected
[[nodiscard]] std::string mirror(int car, int item);   // int, kYes; only item 0 is ever written

}  // namespace keys
}  // namespace bayline::state
