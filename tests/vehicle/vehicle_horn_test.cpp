// The horn: played through the scene's "HornSource", found once the first frame is over.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "vehicle/vehicle_module.hpp"
#include "vehicle/vehicle_horn.hpp"
#include "vehicle_test_constants.hpp"

namespace bayline::vehicle {
namespace {


// Stands in for the driving input, which calls HornOn every frame while the horn key is held.
class HornKey final : public Component {
public:
    void update() override {
        if (held) getComponent<VehicleHorn>()->HornOn();
    }
    bool held = false;
};

struct HornLevel {
    HornLevel() : runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true}) {
        audio::registerAudioComponents(runtime.registry());
        audio::addAudioSystem(runtime, {});
        registerVehicleEffectsComponents(runtime.registry());
        auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/vehicle_effects/horn.json", "HornLevel", 1);
        if (!r) throw std::runtime_error(r.error());
        horn = runtime.findPath("Controls")->getComponent<VehicleHorn>();
        key = &runtime.findPath("Controls")->addComponent<HornKey>();
        source = runtime.findPath("Sounds/HornSource")->getComponent<audio::AudioSource>();
        // Half a second of tone: lengths exact in samples.
        source->setClip(std::make_shared<audio::AudioClip>("Horn", 1, 44100, std::vector<std::int16_t>(22050, 8000)));
    }
    void holdFrame() {
        key->held = true;
        runtime.frame(kFrame);
        key->held = false;
    }

    Runtime runtime;
    VehicleHorn* horn = nullptr;
    HornKey* key = nullptr;
    audio::AudioSource* source = nullptr;
};

TEST(VehicleHorn, FindsTheHornSourceByNameAtTheEndOfTheFirstFrame) {
    HornLevel w;
    w.horn->HornOn();   // before any frame: no source yet, nothing happens
    EXPECT_FALSE(w.source->isPlaying());
    w.runtime.frame(kFrame);
    EXPECT_EQ(w.horn->hornSource.get(), w.source);
}

TEST(VehicleHorn, HeldItPlaysThroughAndStartsAgainAsSoonAsItEnds) {
    HornLevel w;
    w.runtime.frame(kFrame);
    int restarts = 0;
    float last = 0.0f;
    for (int i = 0; i < static_cast<int>(std::lround(1.6f / kFrame)); ++i) {
        w.holdFrame();
        ASSERT_TRUE(w.source->isPlaying()) << "frame " << i;
        if (w.source->time() < last) ++restarts;   // HornOn never rewinds a horn that sounds
        last = w.source->time();
    }
    EXPECT_EQ(restarts, 3);   // a 0.5 s horn in 1.6 s: started at 0, 0.5, 1.0 and 1.5 s
}

TEST(VehicleHorn, HornOffStopsItAndASilentHornStaysSilent) {
    HornLevel w;
    w.runtime.frame(kFrame);
    w.horn->HornOff();
    EXPECT_FALSE(w.source->isPlaying());
    w.holdFrame();
    ASSERT_TRUE(w.source->isPlaying());
    w.horn->HornOff();
    EXPECT_FALSE(w.source->isPlaying());
    w.runtime.frame(kFrame);
    EXPECT_FALSE(w.source->isPlaying());
}

}  // namespace
}  // namespace bayline::vehicle
