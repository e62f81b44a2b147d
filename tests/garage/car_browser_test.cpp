// The garage's car browser and upgrades on the real game: browsing stops at both ends and
// stores the car at once, a car is bought at exactly its price but an upgrade step needs
// more than its price, refusals show the offer window with the refusal sound, upgrades are
// kept per car and reach the driven car's controller in a level, a challenge and free
// driving (never in the garage), a stored car number outside the list is never used, and the
// garage camera's viewpoints.
#include <gtest/gtest.h>

#include <string>

#include "cameras/garage_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"

namespace bayline::garage {
namespace {

constexpr const char* kManager = "GarageManager";

class CarBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.act("load Menu");   // a new player's defaults: 1400 coins, car 0 owned
    }
    int pref(const std::string& key) { return static_cast<int>(game.query("get-pref int " + key).asNumber()); }
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    std::string text(const std::string& path) { return game.query("get " + path + " text").asString(); }
    int shownCar() { return static_cast<int>(game.query("get GarageManager VehicleSelect.ID").asNumber()); }
    void call(const std::string& op) { game.act(std::string("call ") + kManager + " " + op); }
    void openGarage(int coins) {
        game.act("set-pref int Coins " + std::to_string(coins));
        game.act("load Garage");
        game.act("frames 2");
    }
    float driven(const std::string& field) {
        return static_cast<float>(game.query("get Car VehicleController2017." + field).asNumber());
    }
    test::GameSession game;
};

TEST_F(CarBrowserTest, BrowsingStopsAtBothEndsAndStoresTheCarAtOnce) {
    openGarage(1400);
    struct Step { const char* op; int car; bool locked; const char* price; };
    const Step steps[] = {
        {"VehicleSelect.PrevCar", 0, false, "0 $"},      // at the first car it stays
        {"VehicleSelect.NextCar", 1, true, "3000 $"},    // cheapest first
        {"VehicleSelect.NextCar", 2, true, "3600 $"},
        {"VehicleSelect.NextCar", 3, true, "4400 $"},
        {"VehicleSelect.NextCar", 4, true, "5200 $"},
        {"VehicleSelect.NextCar", 5, true, "6000 $"},
        {"VehicleSelect.NextCar", 5, true, "6000 $"},    // at the last car it stays: no wrap-around
        {"VehicleSelect.PrevCar", 4, true, "5200 $"},
        {"VehicleSelect.PrevCar", 3, true, "4400 $"},
        {"VehicleSelect.PrevCar", 2, true, "3600 $"},
        {"VehicleSelect.PrevCar", 1, true, "3000 $"},
        {"VehicleSelect.PrevCar", 0, false, "0 $"},
    };
    for (const Step& s : steps) {
        call(s.op);
        game.act("frames 1");
        EXPECT_EQ(shownCar(), s.car) << s.op;
        EXPECT_EQ(pref("CarID"), s.car) << "stored on every browse step, owned or not";
        EXPECT_EQ(active("Canvas/Main/Controls/Lock"), s.locked) << s.car;
        EXPECT_EQ(active("Canvas/Main/Controls/Buy"), s.locked) << s.car;
        EXPECT_EQ(text("Canvas/Main/Controls/Lock/Price/Amount"), s.price);
        EXPECT_EQ(game.runtime().findObjectsOfType<cameras::GarageCamera>().size(), 1u);
    }
    // Selecting a car that is not owned does nothing; an owned one loads free driving.
    call("VehicleSelect.NextCar");
    call("VehicleSelect.SelectCar");
    game.act("frames 30");
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Garage");
    call("VehicleSelect.PrevCar");
    call("VehicleSelect.SelectCar");
    for (int i = 0; i < 300 && game.query("scene").find("name")->asString() != "Day_Scene"; ++i) game.act("frames 1");
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Day_Scene");
    // Free driving leads back to the garage through its pause panel (the back key opens it).
    game.act("seconds 4");
    game.act("key tap Escape");
    EXPECT_TRUE(active("Canvas/PausePanel"));
    game.act("click Canvas/PausePanel/Window/Garage");
    for (int i = 0; i < 300 && game.query("scene").find("name")->asString() != "Garage"; ++i) game.act("frames 1");
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Garage");
}

TEST_F(CarBrowserTest, ACarIsBoughtAtExactlyItsPriceAndRefusedBelowIt) {
    openGarage(2999);
    call("VehicleSelect.NextCar");
    EXPECT_FALSE(game.query("get Wallet AudioSource.isPlaying").asBool());
    call("VehicleSelect.BuyCar");
    EXPECT_TRUE(active("Canvas/OfferWindow")) << "the offer window answers a car that is too dear";
    EXPECT_TRUE(game.query("get Wallet AudioSource.isPlaying").asBool()) << "with the wallet's refusal sound";
    EXPECT_EQ(pref("Coins"), 2999);
    EXPECT_EQ(pref("Car1"), 0);
    EXPECT_TRUE(active("Canvas/Main/Controls/Lock"));
    game.act("key tap Escape");
    EXPECT_FALSE(active("Canvas/OfferWindow")) << "the back key closes the offer window first";
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Garage");

    openGarage(3000);
    call("VehicleSelect.BuyCar");
    EXPECT_EQ(pref("Car1"), 3);
    EXPECT_EQ(pref("Coins"), 0) << "an exact balance buys the car";
    EXPECT_EQ(text("Canvas/Wallet/Amount"), "0 $");
    EXPECT_FALSE(active("Canvas/Main/Controls/Lock"));
    EXPECT_FALSE(active("Canvas/OfferWindow"));
    call("VehicleSelect.BuyCar");   // an owned car is never charged again
    EXPECT_EQ(pref("Coins"), 0);
}

TEST_F(CarBrowserTest, AnUpgradeStepNeedsMoreThanItsPriceAndIsKeptPerCar) {
    game.act("set-pref int Car1 3");
    game.act("set-pref int CarID 1");
    openGarage(400);   // the engine's first step costs 400
    call("UpgradeSystem.OpenUpgrade");
    EXPECT_TRUE(active("Canvas/UpgradePanel"));
    EXPECT_FALSE(active("Canvas/Main/Controls"));
    EXPECT_EQ(text("Canvas/UpgradePanel/Window/Engine/Buy/Label"), "400 $");
    call("UpgradeSystem.EngineUpgrade");
    EXPECT_TRUE(active("Canvas/OfferWindow")) << "a balance equal to the price is not enough";
    EXPECT_EQ(pref("Engine1"), 0);
    EXPECT_EQ(pref("Coins"), 400);
    call("PhoneMenu.SetFalse Canvas/OfferWindow");
    openGarage(401);
    call("UpgradeSystem.OpenUpgrade");
    call("UpgradeSystem.EngineUpgrade");
    EXPECT_EQ(pref("Coins"), 1);
    EXPECT_EQ(pref("Engine1"), 1);
    EXPECT_EQ(pref("Engine0"), 0) << "car 0 keeps its own levels";
    EXPECT_EQ(text("Canvas/UpgradePanel/Window/Engine/Level"), "1 /10");
    EXPECT_EQ(text("Canvas/UpgradePanel/Window/Engine/Buy/Label"), "600 $");
    EXPECT_FALSE(active("Canvas/OfferWindow"));

    // At the top level the line shows "Completed" and takes no more coins; a stored level
    // beyond the top is shown as the top.
    game.act("set-pref int Engine1 42");
    openGarage(100000);
    call("UpgradeSystem.OpenUpgrade");
    EXPECT_EQ(text("Canvas/UpgradePanel/Window/Engine/Level"), "10 /10");
    EXPECT_EQ(text("Canvas/UpgradePanel/Window/Engine/Buy/Label"), "Completed");
    call("UpgradeSystem.EngineUpgrade");
    EXPECT_EQ(pref("Coins"), 100000);

    // The back key closes the panel as its own button does: the garage's controls return.
    game.act("key tap Escape");
    EXPECT_FALSE(active("Canvas/UpgradePanel"));
    EXPECT_TRUE(active("Canvas/Main/Controls"));
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Garage");

    // The panel opens only for an owned car.
    game.act("set-pref int CarID 1");
    game.act("set-pref int Car1 0");
    openGarage(1400);
    call("UpgradeSystem.OpenUpgrade");
    EXPECT_FALSE(active("Canvas/UpgradePanel"));
}

TEST_F(CarBrowserTest, UpgradesReachTheDrivenCarInEveryDrivingSceneButNotTheGarage) {
    game.act("set-pref int Car1 3");
    game.act("set-pref int CarID 1");
    game.act("set-pref int Engine1 2");
    game.act("set-pref int Speed1 1");
    game.act("set-pref int Brake1 3");
    game.act("set-pref int Engine0 10");   // car 0's levels must not leak into car 1
    struct Scene { const char* load; float engine, speed, brake; };
    const Scene scenes[] = {
        {"Level", 4640, 88.5f, 2060},
        {"Day_Car", 4640, 88.5f, 2060},
        {"Day_Scene", 4640, 88.5f, 2060},
    };
    for (const Scene& s : scenes) {
        game.act(std::string("load ") + s.load);
        game.act("frames 3");
        EXPECT_FLOAT_EQ(driven("enginePower"), s.engine) << s.load;
        EXPECT_FLOAT_EQ(driven("maxSpeed"), s.speed) << s.load;
        EXPECT_FLOAT_EQ(driven("brakePower"), s.brake) << s.load;
        EXPECT_FLOAT_EQ(driven("maxSteer"), 36) << s.load << ": the second car's own handling";
    }
    game.act("load Garage");
    game.act("frames 3");
    GameObject* shown = game.runtime().findWithTag("Player");
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(game.query("get " + shown->path() + " VehicleController2017.enginePower").asNumber()),
                    4200) << "the display car keeps its designed values";
}

TEST_F(CarBrowserTest, AStoredCarOutsideTheListIsNeverUsed) {
    game.act("set-pref int Car5 3");
    const std::pair<int, int> stored[] = {{99, 5}, {-1, 0}};
    for (const auto& [carId, shown] : stored) {
        game.act("set-pref int CarID " + std::to_string(carId));
        openGarage(1400);
        EXPECT_EQ(shownCar(), shown) << carId;
        EXPECT_EQ(pref("CarID"), shown) << "the garage stores the car it shows";
        game.act("set-pref int CarID " + std::to_string(carId));
        game.act("load Day_Car");
        game.act("frames 2");
        EXPECT_FLOAT_EQ(driven("maxSteer"), shown == 5 ? 40 : 43) << carId;   // the van's lock, the saloon's
    }
}

TEST_F(CarBrowserTest, TheShopChargesAndGrantsNothingAndAlwaysLeadsBack) {
    for (const char* leave : {"click Canvas/Back", "key tap Escape"}) {
        openGarage(1400);
        call("VehicleSelect.buyFromShop");
        for (int i = 0; i < 300 && game.query("scene").find("name")->asString() != "Shop"; ++i) game.act("frames 1");
        ASSERT_EQ(game.query("scene").find("name")->asString(), "Shop");
        game.act("frames 1");
        EXPECT_EQ(text("Canvas/Wallet/Amount"), "1,400 $");
        for (const char* offer : {"Small", "Medium", "Large"})
            EXPECT_EQ(text(std::string("Canvas/Offers/") + offer + "/State/Label"), "NOT AVAILABLE");
        game.act(leave);
        for (int i = 0; i < 300 && game.query("scene").find("name")->asString() != "Garage"; ++i) game.act("frames 1");
        EXPECT_EQ(game.query("scene").find("name")->asString(), "Garage") << leave;
        EXPECT_EQ(pref("Coins"), 1400);
    }
}

TEST_F(CarBrowserTest, TheCameraGlidesToTheChosenViewpointAndSkipsOnesItDoesNotHave) {
    openGarage(1400);
    auto* camera = game.runtime().findPath("Main Camera")->getComponent<cameras::GarageCamera>();
    ASSERT_NE(camera, nullptr);
    const std::pair<int, const char*> views[] = {{1, "Side"}, {5, "Side"}, {-1, "Side"}, {2, "Rear"}, {0, "Front"}};
    for (const auto& [id, name] : views) {
        camera->SwitchTarget(id);
        ASSERT_NE(camera->currentTarget.get(), nullptr);
        EXPECT_EQ(camera->currentTarget.get()->name, name) << id;
    }
    // Each frame closes the fraction smoothTime x frame time of the remaining way.
    const glm::vec3 goal = camera->currentTarget.get()->transform().position();
    camera->SwitchTarget(2);
    const glm::vec3 rear = camera->currentTarget.get()->transform().position();
    const float before = glm::distance(camera->transform().position(), rear);
    game.act("frames 1");
    const float after = glm::distance(camera->transform().position(), rear);
    EXPECT_NEAR(after, before * (1.0f - camera->smoothTime / 60.0f), 0.01f);
    EXPECT_GT(glm::distance(goal, rear), 1.0f);
}

}  // namespace
}  // namespace bayline::garage
