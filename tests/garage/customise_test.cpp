// The garage's customisation on the real game: every part kind is bought at exactly its
// price and refused one coin short (the offer window, no key changed), an owned item is
// fitted per car and shows on the model, paint and neon are stored per car, painted on the
// car's own material copy (never the shared asset) and worn again when the car spawns in a
// challenge and in free driving; the level flow wears the level carousel's paint, with
// the garage's parts and neon.
#include <gtest/gtest.h>

#include <string>

#include "garage/paint.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "garage/part_holders.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::garage {
namespace {

constexpr const char* kPanel = "Canvas/CustomizePanel";

class CustomiseTest : public ::testing::Test {
protected:
    void SetUp() override { game.act("load Menu"); }
    int pref(const std::string& key) { return static_cast<int>(game.query("get-pref int " + key).asNumber()); }
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    // The object's own flag: the item signs of a page not on show.
    bool shownOnItsPage(const std::string& path) { return game.query("get " + path + " activeSelf").asBool(); }
    void openCustomise(int coins, int car) {
        game.act("set-pref int Coins " + std::to_string(coins));
        game.act("set-pref int Car1 3");
        game.act("set-pref int CarID " + std::to_string(car));
        game.act("load Garage");
        game.act("click Canvas/Main/Controls/Customise");
        game.act("frames 2");
    }
    // The car on display (the one a browse step did not just replace).
    std::string car() {
        game.act("frames 1");
        const auto* holder = game.runtime().findObjectOfType<T_Rings>();
        EXPECT_NE(holder, nullptr);
        return holder ? holder->gameObject().path() : "";
    }
    Color bodyColour(const std::string& carPath) {
        GameObject* body = game.runtime().findPath(carPath + "/Body");
        EXPECT_NE(body, nullptr) << carPath;
        auto* renderer = body ? body->getComponent<render::MeshRenderer>() : nullptr;
        return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->color() : Color{};
    }
    test::GameSession game;
};

struct PartCase {
    const char* select;   // panel operation
    const char* word;     // key word
    const char* page;     // the panel's page of that kind
    int item;
    int price;            // as the panel's shop lists it
    const char* part;     // the object the item shows on the car
};

// A sign on an item's button ("Lock", "Fitted").
std::string itemSign(const PartCase& c, const char* sign) {
    return std::string(kPanel) + "/Window/Pages/" + c.page + "/Item" + std::to_string(c.item) + "/" + sign;
}

TEST_F(CustomiseTest, EachKindIsBoughtAtExactlyItsPriceAndRefusedOneCoinShort) {
    const PartCase cases[] = {
        {"T_RingSelection.SelectRing", "Ring", "Rims", 2, 700, "WheelFL/Rim2"},
        {"T_RoofSelection.SelectRoof", "Roof", "Roofs", 1, 550, "Parts/Roof1"},
        {"T_SpoilerSelection.SelectSpoiler", "Spoiler", "Spoilers", 3, 1100, "Parts/Spoiler3"},
    };
    for (const PartCase& c : cases) {
        const std::string owned = std::string("1") + c.word + std::to_string(c.item);
        const std::string fitted = std::string("1") + c.word + "ID";
        const std::string select = std::string("call ") + kPanel + " " + c.select + " " + std::to_string(c.item);
        openCustomise(c.price - 1, 1);
        EXPECT_TRUE(shownOnItsPage(itemSign(c, "Lock")))
            << "a lock sign on an item the car does not own";
        game.act(select);
        EXPECT_TRUE(active(std::string(kPanel) + "/PartWindow")) << "a locked item opens the purchase window";
        game.act(std::string("call ") + kPanel + " T_Shop.BuyItem");
        EXPECT_TRUE(active("Canvas/OfferWindow")) << c.word << ": one coin short shows the coin offer";
        EXPECT_FALSE(active(std::string(kPanel) + "/PartWindow"));
        EXPECT_EQ(pref("Coins"), c.price - 1);
        EXPECT_EQ(pref(owned), 0);
        EXPECT_FALSE(active(car() + "/" + c.part));

        openCustomise(c.price, 1);
        game.act(select);
        game.act(std::string("call ") + kPanel + " T_Shop.BuyItem");
        EXPECT_EQ(pref("Coins"), 0) << c.word << ": an exact balance buys it";
        EXPECT_EQ(pref(owned), 3);
        EXPECT_EQ(pref(fitted), c.item);
        EXPECT_EQ(pref(std::string("0") + c.word + std::to_string(c.item)), 0) << "bought for car 1 only";
        EXPECT_TRUE(active(car() + "/" + c.part)) << "fitted on the model at once";
        EXPECT_FALSE(shownOnItsPage(itemSign(c, "Lock")))
            << "its lock sign goes";
        EXPECT_TRUE(shownOnItsPage(itemSign(c, "Fitted")))
            << "and the fitted mark shows on it";
    }
    // An owned item is fitted by a press, with no window, and the car keeps it when shown again.
    game.act(std::string("call ") + kPanel + " T_RingSelection.SelectRing 0");
    EXPECT_EQ(pref("1RingID"), 0);
    EXPECT_FALSE(active(std::string(kPanel) + "/PartWindow"));
    EXPECT_TRUE(active(car() + "/WheelFL/Rim"));
    EXPECT_FALSE(active(car() + "/WheelFL/Rim2"));
    game.act("load Garage");
    EXPECT_TRUE(active(car() + "/Parts/Spoiler3"));
    EXPECT_TRUE(active(car() + "/Parts/Roof1"));
}

TEST_F(CustomiseTest, PaintAndNeonGoOnTheCarsOwnCopyAndComeBackInEveryDrivingScene) {
    openCustomise(0, 0);
    const Color asset = game.runtime().assets().load<render::Material>("CarPaint").value()->color();
    game.act(std::string("call ") + kPanel + " ColorPicker.SetColor 5");
    game.act(std::string("call ") + kPanel + " NeonColorPicker.SetColor 3");
    EXPECT_EQ(pref("CarColor0"), 5);
    EXPECT_EQ(pref("NeonColor0"), 3);
    const Color yellow = bodyColour(car());
    EXPECT_GT(yellow.r, 0.9f);
    EXPECT_GT(yellow.g, 0.7f);
    EXPECT_EQ(game.runtime().assets().load<render::Material>("CarPaint").value()->color(), asset)
        << "the shared paint asset is never recoloured";
    // A colour outside the picker's palette is refused and stores nothing.
    {
        test::ExpectLogError refused;
        game.act(std::string("call ") + kPanel + " ColorPicker.SetColor 8");
    }
    EXPECT_EQ(pref("CarColor0"), 5);

    // Another car keeps its own paint; a stored index past the palette is never used.
    game.act("set-pref int CarColor1 99");
    game.act("call GarageManager VehicleSelect.NextCar");
    game.act("frames 1");
    const Color blue = bodyColour(car());
    EXPECT_GT(blue.b, 0.7f) << "car 1 keeps its designed blue";

    game.act("set-pref int 0Roof2 3");
    game.act("set-pref int 0RoofID 2");
    game.act("set-pref int CurrentColor 1");
    for (const char* scene : {"Day_Car", "Day_Scene", "1"}) {
        game.act("set-pref int CarID 0");
        game.act(std::string("load ") + scene);
        game.act("frames 2");
        const auto* paint = game.runtime().findObjectOfType<ColorLoader>();
        ASSERT_NE(paint, nullptr) << scene;
        GameObject* car = &paint->gameObject();
        EXPECT_TRUE(car->findChild("Parts/Roof2")->activeInHierarchy()) << scene << ": the fitted roof";
        if (std::string(scene) == "1") {
            // The level flow wears the paint picked in the level carousel.
            EXPECT_NE(bodyColour(car->path()), yellow) << "the level carousel's paint";
        } else {
            EXPECT_EQ(bodyColour(car->path()), yellow) << scene << ": the garage's paint at spawn";
        }
        GameObject* neon = car->findChild("Neon/StripL");
        ASSERT_NE(neon, nullptr);
        const Color lime = neon->getComponent<render::MeshRenderer>()->sharedMaterial()->color();
        EXPECT_GT(lime.g, 0.9f) << scene << ": the neon";
        EXPECT_LT(lime.b, 0.3f) << scene;
        EXPECT_EQ(game.runtime().assets().load<render::Material>("Neon").value()->color().g, 0.04f) << "the neon asset stays";
    }
}

}  // namespace
}  // namespace bayline::garage
