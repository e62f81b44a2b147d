// Every list of the player's cars names the same cars in the same order: in the garage's
// browser (with one price per car), the level scene's car, free driving and every
// challenge layout, car number i is the model whose upgrade loader keeps car i's upgrades.
// A car added to one list and not the others fails here, not in play; so does a car
// without the coupling trigger ("Connect_Trigger") that a trailer couples to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "challenge/vehicle_loader.hpp"
#include "garage/chosen_car.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "support/game_session.hpp"
#include "vehicle/upgrade_loader.hpp"

namespace bayline::garage {
namespace {

using Cars = std::vector<std::shared_ptr<TemplateAsset>>;

// The car number each model's upgrade loader keeps, in list order (-1: no loader).
std::vector<int> carNumbers(Runtime& runtime, const Cars& cars) {
    std::vector<int> numbers;
    for (const auto& car : cars) {
        auto model = buildTemplate(runtime, car->document, car->file);
        EXPECT_TRUE(model) << car->name;
        const auto* loader = model ? (*model)->getComponent<vehicle::UpgradeLoader>() : nullptr;
        if (model) {
            EXPECT_NE((*model)->findChild("Connect_Trigger"), nullptr) << car->name << " cannot couple a trailer";
        }
        numbers.push_back(loader ? loader->CarID : -1);
    }
    return numbers;
}

TEST(CarLists, EveryListNamesTheSameCarsInOrder) {
    test::GameSession game;
    game.act("load Garage");
    const auto* browser = game.runtime().findObjectOfType<VehicleSelect>();
    ASSERT_NE(browser, nullptr);
    std::vector<int> expected;
    for (std::size_t i = 0; i < browser->vehicles.size(); ++i) expected.push_back(static_cast<int>(i));
    ASSERT_GE(expected.size(), 2u) << "a second car to buy";
    EXPECT_EQ(carNumbers(game.runtime(), browser->vehicles), expected) << "the garage";
    EXPECT_EQ(browser->Values.size(), expected.size()) << "one price per car";

    game.act("load Level");
    const auto* level = game.runtime().findObjectOfType<ChosenCar>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(carNumbers(game.runtime(), level->cars), expected) << "the level scene";

    for (const char* scene : {"Day_Scene", "Day_Car"}) {
        game.act(std::string("load ") + scene);
        const auto loaders = game.runtime().findObjectsOfType<challenge::VehicleLoader>(true);
        ASSERT_FALSE(loaders.empty()) << scene;
        for (const auto* loader : loaders)
            EXPECT_EQ(carNumbers(game.runtime(), loader->Vehicle), expected) << scene << " " << loader->gameObject().path();
    }
}

}  // namespace
}  // namespace bayline::garage
