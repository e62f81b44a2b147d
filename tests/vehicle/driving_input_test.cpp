// The driving input on the shipped on-screen controls: keys, axes and the gamepad in the
// keyboard kind, pedals, steer buttons, the wheel and tilt in the on-screen kind, all
// through the real input service and UI routing of a headless game on a temporary data
// folder, with a real car whose Move receives the result.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "i18n/i18n_module.hpp"
#include "platform/app/game_host.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_components.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/ui_system.hpp"
#include "state/keys.hpp"
#include "support/temp_dir.hpp"
#include "garage/customise_registration.hpp"
#include "vehicle/vehicle_module.hpp"
#include "vehicle/input_system.hpp"
#include "vehicle/steering_wheel.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::vehicle {
namespace {

using input::Key;
using input::PointerPhase;

// Tests name just the options they change and the rest keep these defaults. With controlType left
// empty nothing is written to the saved state, which is how a player who has made no choice yet is
// tested.
struct LevelOptions {
    bool touch = false;                   // as with --touch
    std::optional<int> controlType{};     // "ControlType" in the saved state before the level
    std::string fixture = "driving_lot.json";
};

// The host receives this list in its constructor, before any fixture is loaded, so the component
// types registered here are known by the time a scene file names them.
std::vector<app::ModuleInstaller> drivingModules() {
    return {
        input::installInput,
        ui::installUi,
        audio::installAudio,
        [](Runtime& rt) {
            physics::registerPhysicsComponents(rt.registry());
            physics::installPhysics(rt);
            render::registerRenderComponents(rt.registry());
            render::addRenderLoaders(rt.assets());
            registerVehicleComponents(rt.registry());
            garage::registerCustomiseComponents(rt.registry());   // the car carries its parts, paint and plates
            registerVehicleEffectsComponents(rt.registry());
            registerDrivingInputComponents(rt.registry());
            i18n::registerI18nComponents(rt.registry());   // the controls' labels follow the language
        },
    };
}

// A level with the car and the on-screen controls, started as the game starts a level.
class Level {
public:
    // The order matters: the host has to exist before its saved state can be written, and the
    // control type has to be written before load, because the level picks its steering method from
    // it while starting.
    explicit Level(const LevelOptions& o = {}) {
        app::Options options;
        options.headless = true;
        options.touch = o.touch;
        options.dataDir = dir_.path();
        options.assetDir = BAYLINE_ASSET_DIR;
        host_ = std::make_unique<app::GameHost>(options, drivingModules());
        if (o.controlType) runtime().prefs().setInt(state::keys::ControlType, *o.controlType);
        load(o.fixture);
    }

    void load(const std::string& fixture) {
        // A fixture that does not load throws with the loader's own message, so the test fails
        // here instead of later on a missing object. The controls panel test calls load a second
        // time on the same host, which keeps the saved state between the two scenes.
        auto r = runtime().loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/driving_input/" + fixture, fixture, 1);
        if (!r) throw std::runtime_error(r.error());
        frames(2);   // the input finds the car at the end of the first frame
    }

    Runtime& runtime() { return host_->runtime(); }
    input::Input& input() { return *runtime().service<input::Input>(); }
    ui::UiSystem& ui() { return *runtime().service<ui::UiSystem>(); }
    InputSystem& driving() { return *object("Canvas/DrivingInput").getComponent<InputSystem>(); }
    VehicleController2017& car() { return *object("Car").getComponent<VehicleController2017>(); }
    SteeringWheel& wheel() { return *object(kWheel).getComponent<SteeringWheel>(); }
    // Hidden objects are found as well, and the tests rely on that when they ask for an inactive
    // wheel, lamp or controls group. A wrong path throws with the path in the message, so the
    // accessors above do not dereference a null object.
    GameObject& object(const std::string& path) {
        GameObject* o = runtime().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) host_->fixedFrame();
    }
    // One frame counts as 1/60 s, so 0.5 s runs 30 frames. Rounding instead of truncating keeps a
    // product that lands just under a whole number from losing a frame.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Sets the key's state without running a frame, and the key stays down until a call with
    // false. Callers run at least one frame before they look at the result.
    void hold(Key key, bool down) { input().setKeyState(key, down); }

    // Screen pixels; routed in the next frame.
    void pointer(PointerPhase phase, glm::vec2 at, int id = 0) {
        // The id tells the fingers apart. A Move or Up must carry the id of the Down it belongs
        // to, which is how the two-thumb tests keep a pedal and the steering separate.
        input().queuePointer(input::PointerEvent{phase, id, at, input::PointerSource::Touch});
    }
    // Worked out afresh on each call, so pointer positions built from it follow a control that has
    // moved after a screen resize.
    glm::vec2 centreOf(const std::string& path) { return object(path).getComponent<ui::RectTransform>()->screenCentre(); }
    // Leaves the finger down. The frame it runs routes the press and lets the input reach the car,
    // so tests can read the car straight afterwards; lift with the same id ends the press.
    void press(const std::string& path, int id = 0) {
        pointer(PointerPhase::Down, centreOf(path), id);
        frames(1);
    }
    // A tap with finger 0, routed through hit testing.
    void click(const std::string& path) {
        // The assertion returns from this helper alone, so after a failed click the calling test
        // still goes on to its own checks.
        auto r = ui().click(path);
        ASSERT_TRUE(r) << r.error();
        frames(1);
    }
    void lift(const std::string& path, int id = 0) {
        pointer(PointerPhase::Up, centreOf(path), id);
        frames(1);
    }

    // A point on a circle around the wheel's centre, clockwise degrees from screen-up.
    glm::vec2 aroundWheel(float degrees, float radius = 100.0f) {
        // Sine goes to x and cosine to y, the reverse of the usual circle formula, so that 0
        // degrees points up and angles grow clockwise: 90 degrees at radius 100 gives the offset
        // (100, 0), to the right of the centre.
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return centreOf(kWheel) + radius * glm::vec2(std::sin(r), std::cos(r));
    }

    static constexpr const char* kWheel = "Canvas/DrivingInput/Controls/Steering/Wheel";
    static constexpr const char* kAccelerate = "Canvas/DrivingInput/Controls/Pedals/Accelerate";
    static constexpr const char* kBrake = "Canvas/DrivingInput/Controls/Pedals/Brake";
    static constexpr const char* kSteerLeft = "Canvas/DrivingInput/Controls/Steering/SteerLeft";
    static constexpr const char* kSteerRight = "Canvas/DrivingInput/Controls/Steering/SteerRight";
    static constexpr const char* kReverse = "Canvas/DrivingInput/Controls/Reverse";
    static constexpr const char* kHorn = "Canvas/DrivingInput/Controls/Horn";

private:
    // Declared before the host on purpose. Members are destroyed in reverse order, so the host is
    // gone before its temporary data folder is.
    test::TempDir dir_;
    std::unique_ptr<app::GameHost> host_;
};

// ---------------------------------------------------------------- keyboard kind

struct KeyCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it has to be
    // unique there and made of letters, digits or underscores.
    const char* name;
    std::vector<Key> keys;
    // The axes are set once and keep their value for the whole run, together with all the keys of
    // the row.
    std::vector<std::pair<input::GamepadAxis, float>> pad;
    float motor;
    float steer;
    bool hand;
};

class KeyboardKind : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardKind, KeysAndAxesReachTheCar) {
    const KeyCase& c = GetParam();
    Level level;
    // Checked first and fatally, because the expected values hold for the keyboard kind alone; the
    // on-screen kind would creep at 0.04 with nothing held.
    ASSERT_EQ(level.driving().controllType, InputType::Keyboard);
    for (Key k : c.keys) level.hold(k, true);
    for (auto [axis, value] : c.pad) level.input().setGamepadAxis(axis, value);
    level.seconds(1.0f);   // the key axes have reached their targets
    EXPECT_FLOAT_EQ(level.car().throttleInput, c.motor);
    EXPECT_NEAR(level.car().steerInput, c.steer, 1e-4f);
    EXPECT_EQ(level.car().handBrake, c.hand);
}

// The two pad axes behave differently: a right trigger at 0.6 already gives the full throttle of
// 1, while the stick's -0.5 arrives as it is. Down and the left trigger both end as the hand brake
// with no throttle, so going backwards needs the reverse toggle.
INSTANTIATE_TEST_SUITE_P(Table, KeyboardKind, ::testing::Values(
    KeyCase{"NothingHeldGivesNoThrottleNotTheCreep", {}, {}, 0.0f, 0.0f, false},
    KeyCase{"UpDrivesForward", {Key::Up}, {}, 1.0f, 0.0f, false},
    KeyCase{"WDrivesForward", {Key::W}, {}, 1.0f, 0.0f, false},
    KeyCase{"DownBrakesAndNeverDrivesBackwards", {Key::Down}, {}, 0.0f, 0.0f, true},
    KeyCase{"SpaceIsTheHandBrake", {Key::Space}, {}, 0.0f, 0.0f, true},
    KeyCase{"RightSteersRight", {Key::Right}, {}, 0.0f, 1.0f, false},
    KeyCase{"LeftWithThrottleAndHandBrake", {Key::A, Key::Up, Key::Space}, {}, 1.0f, -1.0f, true},
    KeyCase{"PadTriggerAndStick", {}, {{input::GamepadAxis::RightTrigger, 0.6f}, {input::GamepadAxis::LeftX, -0.5f}},
            1.0f, -0.5f, false},
    KeyCase{"PadBrakeTrigger", {}, {{input::GamepadAxis::LeftTrigger, 1.0f}}, 0.0f, 0.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardKind, RTogglesReverseWithItsIndicatorAndLightsAndUpThenDrivesBackwards) {
    Level level;
    auto& image = *level.object(Level::kReverse).getComponent<ui::Image>();
    GameObject& light = level.object("Car/ReverseLightL");
    EXPECT_FALSE(light.activeSelf());
    // The toggle answers to the press. The key is let go for a frame so that the next press
    // further down counts as a new one and not as the same key still held.
    level.hold(Key::R, true);
    level.frames(1);
    level.hold(Key::R, false);
    level.frames(1);
    EXPECT_TRUE(level.driving().reversing);
    EXPECT_EQ(image.sprite, "ReverseOn");
    EXPECT_TRUE(light.activeSelf());
    EXPECT_TRUE(level.object("Car/ReverseLightR").activeSelf());
    level.hold(Key::Up, true);
    level.frames(2);
    // In reverse the same Up key gives full throttle with the sign turned round, -1 instead of 1.
    EXPECT_FLOAT_EQ(level.car().throttleInput, -1.0f);
    level.hold(Key::Up, false);
    level.hold(Key::R, true);   // a gamepad's Y is the same key
    level.frames(1);
    EXPECT_FALSE(level.driving().reversing);
    EXPECT_EQ(image.sprite, "ReverseOff");
    // The flag and the picture are checked in the frame of the press, while the lamps are given
    // one more frame to follow.
    level.frames(1);
    EXPECT_FALSE(light.activeSelf());
}

// Swaps the scene's horn for a constant tone of known length: 4410 samples at 44100 per second
// last 0.1 s. The tests depend on this length to tell a horn that starts again or is cut off from
// one that simply plays out. The reference is good as long as the level lives.
audio::AudioSource& shortHorn(Level& level) {
    auto& source = *level.object("Sounds/HornSource").getComponent<audio::AudioSource>();
    source.setClip(std::make_shared<audio::AudioClip>("Horn", 1, 44100, std::vector<std::int16_t>(4410, 8000)));
    return source;
}

TEST(KeyboardKind, HHeldSoundsTheHorn) {
    Level level;
    auto& source = shortHorn(level);
    level.hold(Key::H, true);
    level.frames(1);
    EXPECT_TRUE(source.isPlaying());
    level.seconds(0.5f);   // a 0.1 s horn starts again while the key is held
    EXPECT_TRUE(source.isPlaying());
    level.hold(Key::H, false);
    // Half a second is five times the clip's length, so even a clip that had just started again
    // when the key was let go has run out by now.
    level.seconds(0.5f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(OnScreenKind, TheHornButtonSoundsWhileHeld) {
    Level level({.touch = true, .controlType = 1});
    auto& source = shortHorn(level);
    level.press(Level::kHorn, 1);
    EXPECT_TRUE(source.isPlaying());
    // Only about two frames, 0.03 s, have passed since the press, which is less than the 0.1 s
    // clip. Silence here therefore means the release stopped the sound, not that it ended by
    // itself.
    level.lift(Level::kHorn, 1);
    EXPECT_FALSE(source.isPlaying());
}

// ---------------------------------------------------------------- the car's lamps

float lightOf(Level& level, const std::string& path) { return level.object(path).getComponent<render::Light>()->effectiveIntensity(); }
// Hands back the renderer's own material pointer, not a copy, so the brake test can compare it
// with the car's lightMaterial by identity as well as read its values.
std::shared_ptr<render::Material> lampOf(Level& level, const std::string& path) {
    return level.object(path + "/Lamp").getComponent<render::MeshRenderer>()->sharedMaterial();
}

// The function hides which device does the braking, so one test body serves keys, gamepad and
// pedal alike.
struct BrakeCase {
    const char* name;
    bool touch;
    std::function<void(Level&, bool)> brake;   // true puts the brake on, false lets go
};

// GoogleTest finds this by argument lookup and prints the case's name. Without it a failure would
// show the struct as raw bytes, since a std::function has no printed form.
void PrintTo(const BrakeCase& c, std::ostream* os) { *os << c.name; }

class BrakeLamps : public ::testing::TestWithParam<BrakeCase> {};

TEST_P(BrakeLamps, GlowWhileTheBrakeIsOnFromEveryInput) {
    const BrakeCase& c = GetParam();
    Level level({.touch = c.touch, .controlType = 1});
    // Fetched separately from the car, to show that the glow is written to the car's own material
    // and that the asset it came from is left alone.
    const auto asset = level.runtime().assets().load<render::Material>("BrakeLight").value();
    c.brake(level, true);
    level.seconds(0.5f);
    // Fatal, so that a brake which did not reach the car is reported as such and not as a row of
    // dark lamps.
    ASSERT_TRUE(level.car().handBrake);
    for (const char* side : {"Car/BrakeLightL", "Car/BrakeLightR"}) {
        EXPECT_FLOAT_EQ(lightOf(level, side), 0.45f) << side;
        EXPECT_GT(lampOf(level, side)->getFloat("_Intensity"), 0.0f) << side << " glows";
    }
    EXPECT_EQ(lampOf(level, "Car/BrakeLightL"), level.car().lightMaterial) << "the car lights its own lamps";
    EXPECT_EQ(asset->getFloat("_Intensity"), 0.0f) << "the shared asset, seen by other cars and scenes, stays dark";

    c.brake(level, false);
    level.seconds(0.5f);
    for (const char* side : {"Car/BrakeLightL", "Car/BrakeLightR"}) {
        // Compared with exactly zero, not with a small tolerance: a lamp left faintly lit after
        // the brake is released fails.
        EXPECT_EQ(lightOf(level, side), 0.0f) << side;
        EXPECT_EQ(lampOf(level, side)->getFloat("_Intensity"), 0.0f) << side;
    }
}

// Only the pedal row runs with touch, because the pedals are hidden in the keyboard kind. The
// gamepad axis keeps its last value, so letting go means setting it back to 0.
INSTANTIATE_TEST_SUITE_P(Table, BrakeLamps, ::testing::Values(
    BrakeCase{"Space", false, [](Level& l, bool on) { l.hold(Key::Space, on); }},
    BrakeCase{"DownArrow", false, [](Level& l, bool on) { l.hold(Key::Down, on); }},
    BrakeCase{"PadTrigger", false, [](Level& l, bool on) { l.input().setGamepadAxis(input::GamepadAxis::LeftTrigger, on ? 1.0f : 0.0f); }},
    BrakeCase{"OnScreenPedal", true, [](Level& l, bool on) { on ? l.press(Level::kBrake) : l.lift(Level::kBrake); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReverseLamps, GlowOnlyInReverseGear) {
    Level level;
    // A lamp counts as glowing only when four things hold together: its object is active, its
    // light has some intensity, the material's emission keyword is on and the emission colour is
    // bright. The colour channels must add up to more than 2, so white at 1 + 1 + 1 passes and a
    // grey of 0.6 each, 1.8 in all, does not. The state is read again on each call.
    auto glowing = [&](const std::string& side) {
        auto lamp = lampOf(level, side);
        const Color emission = lamp->getColor("_EmissionColor");
        return level.object(side).activeInHierarchy() && lightOf(level, side) > 0.0f && lamp->isKeywordEnabled("_EMISSION") &&
               emission.r + emission.g + emission.b > 2.0f;
    };
    EXPECT_FALSE(glowing("Car/ReverseLightL"));
    level.hold(Key::R, true);
    level.frames(1);
    level.hold(Key::R, false);
    level.frames(1);
    EXPECT_TRUE(glowing("Car/ReverseLightL"));
    EXPECT_TRUE(glowing("Car/ReverseLightR"));
    EXPECT_TRUE(level.object("Car/ReverseLensL").activeInHierarchy()) << "the lens stays when the lamp is out";
    // A second full press, down and up again, takes the car back out of reverse, and both lamps
    // have to go dark.
    level.hold(Key::R, true);
    level.frames(1);
    level.hold(Key::R, false);
    level.frames(1);
    EXPECT_FALSE(glowing("Car/ReverseLightL"));
    EXPECT_FALSE(glowing("Car/ReverseLightR"));
}

// ---------------------------------------------------------------- which kind a level starts in

struct StartCase {
    const char* name;
    bool touch;
    // Chooses the fixture: the one whose scene asks for the switch itself, or the plain lot used
    // by the other tests.
    bool autoSwitchInScene;
    InputType expected;
};

class StartKind : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartKind, TouchScreenOrAutoSwitchStartsTheOnScreenKind) {
    const StartCase& c = GetParam();
    // No control type is saved here, so the kind can only come from the touch option or the scene.
    Level level({.touch = c.touch, .fixture = c.autoSwitchInScene ? "auto_switch_lot.json" : "driving_lot.json"});
    const bool onScreen = c.expected == InputType::Mobile;
    EXPECT_EQ(level.driving().controllType, c.expected);
    // The desktop and touch rows load the same fixture and still differ here, so in the touch row
    // it is the option that turns the flag on.
    EXPECT_EQ(level.driving().autoSwitch, onScreen);
    // Pedals, steering, reverse and horn show only on screen (keys do all four, and nothing
    // floats over the road); the camera button serves both kinds.
    EXPECT_EQ(level.object("Canvas/DrivingInput/Controls/Pedals").activeSelf(), onScreen);
    EXPECT_EQ(level.object("Canvas/DrivingInput/Controls/Steering").activeSelf(), onScreen);
    // Asked through the hierarchy, so a button also counts as hidden when a parent is switched
    // off.
    EXPECT_EQ(level.object(Level::kReverse).activeInHierarchy(), onScreen);
    EXPECT_EQ(level.object(Level::kHorn).activeInHierarchy(), onScreen);
    EXPECT_TRUE(level.object("Canvas/DrivingInput/Controls/Camera").activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Table, StartKind, ::testing::Values(
    StartCase{"DesktopKeyboard", false, false, InputType::Keyboard},
    StartCase{"TouchFlag", true, false, InputType::Mobile},
    StartCase{"SceneAutoSwitch", false, true, InputType::Mobile}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- on-screen kind

TEST(OnScreenKind, PedalPressAndReleaseWithTheCreepBetween) {
    // Control type 1 means steering buttons, which leaves the wheel and the tilt sensor out of
    // these on-screen tests.
    Level level({.touch = true, .controlType = 1});
    EXPECT_FLOAT_EQ(level.car().throttleInput, 0.04f) << "no pedal: the car creeps";
    level.press(Level::kAccelerate);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 1.0f);
    level.lift(Level::kAccelerate);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 0.04f);

    level.press(Level::kBrake);
    EXPECT_TRUE(level.car().handBrake);
    // The lamp is at its full 0.45 in the frame of the press and at zero in the frame of the
    // release.
    EXPECT_FLOAT_EQ(level.object("Car/BrakeLightL").getComponent<render::Light>()->intensity, 0.45f);
    level.lift(Level::kBrake);
    EXPECT_FALSE(level.car().handBrake);
    EXPECT_FLOAT_EQ(level.object("Car/BrakeLightL").getComponent<render::Light>()->intensity, 0.0f);

    // W stands in for the pedal, one frame late.
    level.hold(Key::W, true);
    level.frames(2);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 1.0f);
    level.hold(Key::W, false);
    level.frames(2);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 0.04f);
}

TEST(OnScreenKind, OneThumbSteersWhileTheOtherHoldsThePedal) {
    Level level({.touch = true, .controlType = 1});
    // Both touches are queued before a single frame runs, so they arrive together. Using press
    // would put a frame between them and test something easier.
    level.pointer(PointerPhase::Down, level.centreOf(Level::kSteerRight), 0);
    level.pointer(PointerPhase::Down, level.centreOf(Level::kAccelerate), 1);
    level.frames(1);
    EXPECT_FLOAT_EQ(level.car().steerInput, 1.0f);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 1.0f);
    level.lift(Level::kSteerRight, 0);
    EXPECT_FLOAT_EQ(level.car().steerInput, 0.0f);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 1.0f) << "the other finger still holds the pedal";
    // Finger 0 comes back on the other button while finger 1 has stayed on the pedal throughout;
    // neither may disturb the other's control.
    level.press(Level::kSteerLeft, 0);
    EXPECT_FLOAT_EQ(level.car().steerInput, -1.0f);
    level.lift(Level::kAccelerate, 1);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 0.04f);
    EXPECT_FLOAT_EQ(level.car().steerInput, -1.0f);
}

TEST(OnScreenKind, ReverseWhileThePedalIsHeldCreepsBackAtOnceWithABriefBrake) {
    Level level({.touch = true, .controlType = 1});
    // Finger 1 holds the pedal because click taps with finger 0; sharing an id would end the hold.
    level.press(Level::kAccelerate, 1);
    level.click(Level::kReverse);
    EXPECT_TRUE(level.driving().reversing);
    // The pedal is still held, yet the throttle falls to the creep in the new direction. Full
    // throttle returns only after the pedal is lifted and pressed again, as the steps below show.
    EXPECT_FLOAT_EQ(level.car().throttleInput, -0.04f);
    EXPECT_TRUE(level.car().handBrake);
    EXPECT_EQ(level.object(Level::kReverse).getComponent<ui::Image>()->sprite, "ReverseOn");
    // Three frames are 0.05 s and the four after them bring it to 7/60, about 0.12 s, so the brief
    // brake has to end somewhere between the two checks.
    level.frames(3);
    EXPECT_TRUE(level.car().handBrake) << "0.05 s after the press";
    level.frames(4);
    EXPECT_FALSE(level.car().handBrake) << "0.12 s after the press";
    EXPECT_TRUE(level.object("Car/ReverseLightR").activeSelf());

    level.lift(Level::kAccelerate, 1);
    EXPECT_FLOAT_EQ(level.car().throttleInput, -0.04f);
    level.press(Level::kAccelerate, 1);
    EXPECT_FLOAT_EQ(level.car().throttleInput, -1.0f);

    level.click(Level::kReverse);
    EXPECT_FALSE(level.driving().reversing);
    // The pedal is held from the last press here too, so leaving reverse drops the throttle to the
    // creep in the same way as entering it.
    EXPECT_FLOAT_EQ(level.car().throttleInput, 0.04f);
    EXPECT_EQ(level.object(Level::kReverse).getComponent<ui::Image>()->sprite, "ReverseOff");
}

TEST(OnScreenKind, ControlsHiddenUnderAFingerLetGoOfTheCar) {
    Level level({.touch = true, .controlType = 1});
    level.pointer(PointerPhase::Down, level.centreOf(Level::kAccelerate), 1);
    level.pointer(PointerPhase::Down, level.centreOf(Level::kSteerRight), 2);
    level.frames(1);
    // Makes sure the pedal really was held; otherwise the creep expected at the end would prove
    // nothing.
    ASSERT_FLOAT_EQ(level.car().throttleInput, 1.0f);
    GameObject& controls = level.object("Canvas/DrivingInput/Controls");
    controls.setActive(false);   // as the pause does, the other thumb on the pause button
    // Both fingers lift while the controls are inactive. The pedal and the steer button therefore
    // must not come back as pressed when the controls are shown again.
    level.pointer(PointerPhase::Up, level.centreOf(Level::kAccelerate), 1);
    level.pointer(PointerPhase::Up, level.centreOf(Level::kSteerRight), 2);
    level.frames(2);
    controls.setActive(true);
    level.frames(1);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 0.04f);
    EXPECT_FLOAT_EQ(level.car().steerInput, 0.0f);
}

// ---------------------------------------------------------------- steering methods

struct MethodCase {
    const char* name;
    // Written to the saved state as it is, including values that no button of the controls panel
    // stores.
    int controlType;
    bool wheelShown;
    bool wheelControl;
    bool tilt;
};

class SteeringMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(SteeringMethod, TheSavedChoiceSetsWheelAndTiltApart) {
    const MethodCase& c = GetParam();
    Level level({.touch = true, .controlType = c.controlType});
    EXPECT_EQ(level.object(Level::kWheel).activeSelf(), c.wheelShown);
    EXPECT_EQ(level.driving().sWheelControl, c.wheelControl);
    EXPECT_EQ(level.driving().accelInput, c.tilt);
}

// 0 shows the wheel and steers by it, and 3 steers by tilt. 1, 2 and the out-of-range -7 all end
// with the wheel hidden and both flags off, which leaves the steer buttons.
INSTANTIATE_TEST_SUITE_P(Table, SteeringMethod, ::testing::Values(
    MethodCase{"Wheel", 0, true, true, false},
    MethodCase{"Buttons", 1, false, false, false},
    MethodCase{"Tilt", 3, false, false, true},
    MethodCase{"TwoLeavesTheWheelAsTheSceneHasIt", 2, false, false, false},
    MethodCase{"EditedSave", -7, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SteeringMethod, NoSavedChoiceMeansTheWheel) {
    // Nothing is saved, and the result equals that of a saved 0.
    Level level({.touch = true});
    EXPECT_TRUE(level.object(Level::kWheel).activeSelf());
    EXPECT_TRUE(level.driving().sWheelControl);
}

TEST(Tilt, SteersOutsideTheDeadZoneAndKeepsTheLastSteerInside) {
    Level level({.touch = true, .controlType = 3});
    struct Step { float tilt; float steer; };
    // The steps share one level and their order matters, since a tilt inside the dead zone repeats
    // the steer before it: 0.15 keeps 0.5, and both 0.2 and -0.2 keep -0.25. The edge itself thus
    // belongs to the dead zone, and -0.21 is the first to count again. A tilt of 1.3 goes through
    // without being cut to 1.
    for (const Step s : {Step{0.5f, 0.5f}, Step{0.15f, 0.5f}, Step{1.3f, 1.3f}, Step{-0.25f, -0.25f},
                         Step{0.2f, -0.25f}, Step{-0.2f, -0.25f}, Step{-0.21f, -0.21f}}) {
        level.input().setSensorAcceleration(glm::vec3(s.tilt, 0.0f, -1.0f));
        level.frames(1);
        EXPECT_FLOAT_EQ(level.car().steerInput, s.steer) << "tilt " << s.tilt;
    }
}

TEST(Tilt, OnADesktopTheKeysStandInForTheSensor) {
    Level level({.touch = true, .controlType = 3});
    level.hold(Key::Left, true);
    // Two frames are enough for full lock here, whereas the keyboard table waits a second for its
    // axes to build up.
    level.frames(2);
    EXPECT_FLOAT_EQ(level.car().steerInput, -1.0f);
}

TEST(Tilt, TheKeyboardKindSteersByTheAxisAlone) {
    Level level({.controlType = 3});
    // A tilt of 0.8 is far outside the dead zone and would steer in the on-screen kind. With the
    // same saved choice the keyboard kind has to ignore it.
    level.input().setSensorAcceleration(glm::vec3(0.8f, 0.0f, -1.0f));
    level.frames(2);
    EXPECT_FLOAT_EQ(level.car().steerInput, 0.0f);
}

// ---------------------------------------------------------------- the on-screen wheel

class Wheel : public ::testing::Test {
protected:
    // A saved 0 selects the wheel. Each test gets a new level, so the wheel starts at angle 0.
    Wheel() : level({.touch = true, .controlType = 0}) {}

    // Press at `from` degrees and drag to `to` in steps, all on one circle; ends held.
    void turn(float from, float to, float step = 10.0f, int id = 0) {
        level.pointer(PointerPhase::Down, level.aroundWheel(from), id);
        const float dir = to > from ? step : -step;
        // Small steps make the direction clear: a single move from 5 to 355 would join two points
        // that lie only 10 degrees apart the other way round. The 1e-3 margin keeps the last point
        // in when the added steps drift a little. turn(0, 90) queues nine moves, 10 to 90, and all
        // of them are routed in the one frame below.
        for (float a = from + dir; dir > 0 ? a <= to + 1e-3f : a >= to - 1e-3f; a += dir)
            level.pointer(PointerPhase::Move, level.aroundWheel(a), id);
        level.frames(1);
    }
    void release(float at, int id = 0) {
        // The frame run after this already turns the wheel back by one frame's share, 200 / 60 or
        // about 3.33 degrees, which the expected angles in the tests take into account.
        level.pointer(PointerPhase::Up, level.aroundWheel(at), id);
        level.frames(1);
    }

    Level level;
};

TEST_F(Wheel, AClockwiseDragTurnsItAndSteersTheCarRight) {
    turn(0, 90);
    EXPECT_NEAR(level.wheel().wheelAngle, 90.0f, 1e-3f);
    EXPECT_TRUE(level.wheel().wheelBeingHeld);
    // The steer is the angle as a share of the wheel's 200 degree limit: 90 / 200 = 0.45.
    EXPECT_NEAR(level.car().steerInput, 0.45f, 1e-5f);
    // The picture turns clockwise: its top now points right.
    const glm::vec3 top = level.object(Level::kWheel).transform().localRotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(top.x, 1.0f, 1e-4f);
    release(90);
    turn(0, -60);   // a fresh grip, anticlockwise on the left half
    // The new grip goes on from where the wheel stands instead of jumping to the finger: 90 less
    // 3.33 for the release frame less 60 of drag leaves about 26.67.
    EXPECT_NEAR(level.wheel().wheelAngle, 90.0f - 200.0f / 60.0f - 60.0f, 1e-3f);
}

TEST_F(Wheel, DragsNearTheCentreDoNotTurnItButMoveTheReferenceAngle) {
    const glm::vec2 c = level.centreOf(Level::kWheel);
    level.pointer(PointerPhase::Down, c + glm::vec2(0, 100));
    level.pointer(PointerPhase::Move, c + glm::vec2(15, 5));   // 15.8 px out, at 71.6 degrees
    level.frames(1);
    EXPECT_FLOAT_EQ(level.wheel().wheelAngle, 0.0f);
    level.pointer(PointerPhase::Move, c + glm::vec2(100, 0));
    level.frames(1);
    // Only the way from the ignored point counts, 90 - 71.565 = 18.435 degrees. Had the ignored
    // drag left the reference at the top, the wheel would stand at 90.
    EXPECT_NEAR(level.wheel().wheelAngle, 90.0f - 71.565f, 1e-2f);
}

TEST_F(Wheel, StopsAtItsLimitWithoutWindingUp) {
    turn(5, 355);   // 340 degrees of drag
    EXPECT_FLOAT_EQ(level.wheel().wheelAngle, 200.0f);
    EXPECT_FLOAT_EQ(level.car().steerInput, 1.0f);
    // Ten degrees back from the stop must show at once as 190. If the 140 degrees beyond the limit
    // had been stored, the total would still be 330 and the wheel would stay at 200.
    level.pointer(PointerPhase::Move, level.aroundWheel(345));
    level.frames(1);
    EXPECT_NEAR(level.wheel().wheelAngle, 190.0f, 1e-3f);
}

TEST_F(Wheel, ReleasedItReturnsAt200DegreesASecondAndHoldsStillWhilePaused) {
    turn(5, 355);
    release(355);
    EXPECT_FALSE(level.wheel().wheelBeingHeld);
    level.seconds(0.5f);
    EXPECT_NEAR(level.wheel().wheelAngle, 200.0f - 0.5f * 200.0f - 200.0f / 60.0f, 0.01f);   // and the release frame
    // Frames go on running with the time scale at 0, so the 60 frames below check that the return
    // follows game time and not the number of frames.
    level.runtime().time().timeScale = 0.0f;
    level.seconds(1.0f);
    EXPECT_NEAR(level.wheel().wheelAngle, 200.0f - 0.5f * 200.0f - 200.0f / 60.0f, 0.01f);
    level.runtime().time().timeScale = 1.0f;
    level.seconds(0.5f);
    // About 96.67 degrees were left and half a second is worth 100, so the wheel has to stop at
    // exactly 0 and not swing past it.
    EXPECT_EQ(level.wheel().wheelAngle, 0.0f);
    EXPECT_EQ(level.car().steerInput, 0.0f);
}

TEST_F(Wheel, AFullTurnComesBackWithinOneSecond) {
    turn(5, 355);
    // Queued directly instead of through release, so that the release frame is one of the 59. At
    // 3.33 degrees a frame the 200 take 60 frames: after 59 about 3.33 are left, and after 61 the
    // wheel is at rest with a frame to spare for rounding.
    level.pointer(PointerPhase::Up, level.aroundWheel(355));
    level.frames(59);
    EXPECT_GT(level.wheel().wheelAngle, 0.0f);
    level.frames(2);
    EXPECT_EQ(level.wheel().wheelAngle, 0.0f);
}

TEST_F(Wheel, HiddenUnderTheFingerItIsLetGoAndReturnsWhenShownAgain) {
    turn(0, 90);
    GameObject& controls = level.object("Canvas/DrivingInput/Controls");
    controls.setActive(false);
    release(90);
    controls.setActive(true);
    // 90 degrees need 27 frames at 200 degrees a second and 30 are run, so a wheel that still
    // believed it was held would be caught here.
    level.seconds(0.5f);
    EXPECT_EQ(level.wheel().wheelAngle, 0.0f);
}

TEST_F(Wheel, TheReleasePointCountsAsALastDrag) {
    turn(0, 60);
    release(90);
    // The last drag is applied before the return begins: the release at 90 first brings the wheel
    // from 60 to 90, then the same frame takes off 3.33.
    EXPECT_NEAR(level.wheel().wheelAngle, 90.0f - 200.0f / 60.0f, 1e-2f);
}

TEST_F(Wheel, SteersWithOneThumbWhileTheOtherHoldsThePedal) {
    // Queued without a frame, so the pedal press and the whole wheel drag are routed together,
    // told apart only by their ids.
    level.pointer(PointerPhase::Down, level.centreOf(Level::kAccelerate), 1);
    turn(0, 90, 10.0f, 0);
    EXPECT_NEAR(level.car().steerInput, 0.45f, 1e-5f);
    EXPECT_FLOAT_EQ(level.car().throttleInput, 1.0f);
}

TEST_F(Wheel, FollowsItsNewPlaceAfterTheScreenIsResized) {
    const glm::vec2 before = level.wheel().centerPoint;
    level.ui().setScreenSize({1920.0f, 1080.0f});
    level.frames(1);
    const glm::vec2 after = level.centreOf(Level::kWheel);
    // Guards the test itself: if the resize hardly moved the wheel, a centre left at the old place
    // would pass the checks below.
    ASSERT_GT(glm::distance(before, after), 50.0f) << "the wheel is anchored to the corner and scales";
    EXPECT_NEAR(level.wheel().centerPoint.x, after.x, 1e-3f);
    EXPECT_NEAR(level.wheel().centerPoint.y, after.y, 1e-3f);
    turn(0, 90);
    EXPECT_NEAR(level.wheel().wheelAngle, 90.0f, 1e-3f);
}

TEST_F(Wheel, AResizeWhileHeldIsSeenByTheNextDrag) {
    level.pointer(PointerPhase::Down, level.aroundWheel(0));
    level.frames(1);
    // Same frame: the size changes and the finger moves on, around the new centre.
    level.ui().setScreenSize({1920.0f, 1080.0f});
    // aroundWheel is called after the resize, so the point lies around the new centre, while the
    // press was made around the old one. The wheel must measure this drag from its new centre to
    // arrive at 90.
    level.pointer(PointerPhase::Move, level.aroundWheel(90, 150.0f));
    level.frames(1);
    EXPECT_NEAR(level.wheel().wheelAngle, 90.0f, 1e-2f);
}

// ---------------------------------------------------------------- the menu's controls panel

TEST(ControlsPanel, TheChoiceIsSavedAndTheNextLevelSteersThatWay) {
    Level level({.touch = true, .controlType = 1, .fixture = "menu_panel.json"});
    struct Choice { const char* button; int stored; };
    // The stored value goes 1, 0, 3, 1, 3, so each click has to change it and a button that does
    // nothing cannot pass by luck.
    for (const Choice c : {Choice{"Wheel", 0}, Choice{"Tilt", 3}, Choice{"Buttons", 1}, Choice{"Tilt", 3}}) {
        level.click(std::string("Canvas/ControlsPanel/Window/") + c.button);
        EXPECT_EQ(level.runtime().prefs().getInt(state::keys::ControlType), c.stored) << c.button;
    }
    level.click("Canvas/ControlsPanel/Window/Close");
    EXPECT_FALSE(level.object("Canvas/ControlsPanel").activeSelf());

    // The same host loads a driving level, so the last choice, 3 for tilt, reaches it through the
    // saved state alone.
    level.load("driving_lot.json");
    EXPECT_TRUE(level.driving().accelInput);
    EXPECT_FALSE(level.object(Level::kWheel).activeSelf());
}

}  // namespace
}  // namespace bayline::vehicle
