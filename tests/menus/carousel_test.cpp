// The level carousel of the shipped menu scene: the label, stepping and its bounds, locks,
// paint, and what Play does on locked and unlocked levels.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "levelplay/level_manager.hpp"
#include "menus/carousel_data.hpp"
#include "menus/on_level_selection.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::menus {
namespace {

// Opens the level list of the menu scene through console lines and compares what it shows with the
// stored preferences. The preferences are written first, then the menu is loaded and its Play
// button pressed, so the carousel starts from the stored level and paint. Stepping changes only
// what is shown; pressing Play on an open level stores the choice and starts the loading screen. A
// test has one session for its whole length, so preferences set by one opening are still there at
// the next.
constexpr const char* kLabel = "Canvas/LevelSelection/LevelBadge/LevelText";

// Level indices count from 0 but object names from 1, in at least two digits: index 0 is Card01
// and index 9 is Card10.
std::string card(int index) { return fmt::format("Canvas/LevelSelection/Cards/Card{:02d}", index + 1); }
std::string layout(int index) { return fmt::format("Previews/Level_{:02d}", index + 1); }

class CarouselTest : public ::testing::Test {
protected:
    // Can be called again within a test: the menu is loaded afresh, and preferences not named in
    // the new list keep their values.
    void openCarousel(const std::vector<std::string>& prefs = {}) {
        for (const auto& p : prefs) game.act("set-pref " + p);
        game.act("load Menu");
        game.act("click Canvas/MainPanel/Play");
    }
    void call(const std::string& op) { game.act("call MenuManager onLevelSelection." + op); }
    bool active(const std::string& path) { return game.query("get " + path + " active").asBool(); }
    // Runs frames until the level scene has taken over and started.
    void waitForLevel() {
        // The load runs over several frames, so the scene is polled, for 600 frames at most. If
        // the level never comes, the assertion below fails, but it leaves only this helper and the
        // calling test carries on.
        for (int i = 0; i < 600 && game.query("scene").find("name")->asString() != "Level"; ++i) game.act("frames 1");
        ASSERT_EQ(game.query("scene").find("name")->asString(), "Level");
        game.act("frames 1");
    }
    int shown() { return static_cast<int>(game.query("get MenuManager onLevelSelection.CurrentLevel").asNumber()); }
    bool playable(int index) { return game.query("get " + card(index) + "/Play Button.interactable").asBool(); }
    onLevelSelection& carousel() {
        auto* c = game.runtime().findObjectOfType<onLevelSelection>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Reads the colour from the material on the car's body, so a test sees the paint itself and
    // not just the stored index.
    Color showcasePaint() {
        return game.runtime().findPath("ShowcaseCar/Body")->getComponent<render::MeshRenderer>()->material()->color();
    }
    test::GameSession game;
};

// The cases sit on both sides of the change of form: index 8 still gets a zero, as "LEVEL 09", and
// index 9 gives "LEVEL 10".
TEST_F(CarouselTest, LabelUsesTheZeroFormUpToTheNinthLevel) {
    const std::pair<int, const char*> cases[] = {{0, "LEVEL 01"}, {7, "LEVEL 08"}, {8, "LEVEL 09"},
                                                 {9, "LEVEL 10"}, {19, "LEVEL 20"}, {49, "LEVEL 50"}};
    for (const auto& [index, label] : cases) EXPECT_EQ(onLevelSelection::levelLabel(index), label) << index;
}

TEST_F(CarouselTest, EmptyStoreOpensOnTheFirstLevelWithOnlyItUnlocked) {
    openCarousel();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(game.query(std::string("get ") + kLabel + " text").asString(), "LEVEL 01");
    // Nothing was stored before, so opening the menu itself has to write the flag that unlocks the
    // first level.
    EXPECT_EQ(game.query("get-pref int Level0").asNumber(), 1);
    EXPECT_TRUE(active(card(0)));
    EXPECT_TRUE(active(layout(0)));
    EXPECT_TRUE(playable(0));
    EXPECT_FALSE(active(card(0) + "/Lock"));
    for (int i = 1; i < onLevelSelection::kLevelCount; ++i) {
        EXPECT_FALSE(playable(i)) << i;
        EXPECT_FALSE(active(layout(i))) << i;
    }
    // The second card is hidden at this point, which would make its lock inactive in any case;
    // activeSelf asks for the lock's own switch.
    EXPECT_TRUE(game.query("get " + card(1) + "/Lock activeSelf").asBool());
}

TEST_F(CarouselTest, OpensOnTheStoredLevelWithItsLockGone) {
    // Level 4 (index 3) was passed, which opened index 4, and the player went on to it.
    openCarousel({"int Level4 1", "int CurrentLevel 4"});
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(game.query(std::string("get ") + kLabel + " text").asString(), "LEVEL 05");
    EXPECT_TRUE(active(card(4)));
    EXPECT_TRUE(active(layout(4)));
    EXPECT_TRUE(playable(4));
    EXPECT_FALSE(game.query("get " + card(4) + "/Lock activeSelf").asBool());
    // Each level has its own flag. Level4 is set and Level3 is not, so index 3 stays locked
    // although a later level is open.
    EXPECT_FALSE(playable(3)) << "only the levels stored as open are unlocked";
}

TEST_F(CarouselTest, SteppingShowsTheNextLevelAndMovesTheCarWithoutStoring) {
    openCarousel();
    // Kept as text and compared after the step: the car takes the position of the next layout's
    // CarStart but not its rotation.
    const std::string startRotation = game.query("get ShowcaseCar Transform.rotation").toJson();
    call("nextLevel");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(game.query(std::string("get ") + kLabel + " text").asString(), "LEVEL 02");
    EXPECT_FALSE(active(card(0)));
    EXPECT_FALSE(active(layout(0)));
    EXPECT_TRUE(active(card(1)));
    EXPECT_TRUE(active(layout(1)));
    // The car's new position is read only after a frame has run.
    game.act("frames 1");
    EXPECT_EQ(game.query("get ShowcaseCar Transform.position").toJson(),
              game.query("get " + layout(1) + "/CarStart Transform.position").toJson());
    EXPECT_EQ(game.query("get ShowcaseCar Transform.rotation").toJson(), startRotation);
    EXPECT_EQ(game.query("get-pref int CurrentLevel").asNumber(), 0) << "browsing writes nothing";
    call("prevLevel");
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(active(layout(0)));
}

TEST_F(CarouselTest, StepsStopAtTheFirstAndTheLastLevel) {
    openCarousel();
    call("prevLevel");
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(active(card(0)));

    // Index 49 is the last of the fifty levels. The bound is tried through the method and then
    // through the Next button, and neither may go past it.
    openCarousel({"int CurrentLevel 49"});
    EXPECT_EQ(game.query(std::string("get ") + kLabel + " text").asString(), "LEVEL 50");
    call("nextLevel");
    EXPECT_EQ(shown(), 49);
    EXPECT_TRUE(active(card(49)));
    EXPECT_TRUE(active(layout(49)));
    game.act("click Canvas/LevelSelection/Next");
    EXPECT_EQ(shown(), 49);
}

TEST_F(CarouselTest, StoredLevelOutsideTheCarouselIsClampedAndLogged) {
    // Each pair is the stored index and the one opened: 50 is the first value past the end and
    // gives 49, and a negative one gives 0.
    const std::pair<int, int> cases[] = {{50, 49}, {-3, 0}, {1000, 49}};
    for (const auto& [stored, opened] : cases) {
        // A new recorder for each case, made before the menu loads, so the message found belongs
        // to this opening.
        test::LogRecorder log;
        openCarousel({fmt::format("int CurrentLevel {}", stored)});
        EXPECT_EQ(shown(), opened) << stored;
        EXPECT_TRUE(active(card(opened))) << stored;
        EXPECT_TRUE(log.contains(fmt::format("CurrentLevel = {} is outside", stored))) << stored;
    }
}

TEST_F(CarouselTest, PlayOnALockedLevelDoesNothing) {
    // CurrentLevel alone opens no level: the carousel stands on index 2, but Level2 is not set, so
    // the card is locked.
    openCarousel({"int CurrentLevel 2"});
    game.act("click " + card(2) + "/Play");
    // The button on a locked card is not interactable, so the method is called directly as well to
    // show that it refuses by itself.
    call("Play");
    EXPECT_TRUE(active("Canvas/LevelSelection"));
    EXPECT_FALSE(active("Canvas/LoadingScreen"));
    EXPECT_FALSE(game.runtime().service<device::Device>()->busyIndicatorShown());
    EXPECT_EQ(game.query("get-pref int CurrentLevel").asNumber(), 2);
    // Thirty frames give a load started by mistake the time to change the scene.
    game.act("frames 30");
    EXPECT_EQ(game.query("scene").find("name")->asString(), "Menu");
}

TEST_F(CarouselTest, PlayStoresTheLevelAndHandsOverToTheLoadingScreen) {
    // Without this flag the second card would be locked and its Play button would do nothing.
    openCarousel({"int Level1 1"});
    call("nextLevel");
    game.act("click " + card(1) + "/Play");
    EXPECT_EQ(game.query("get-pref int CurrentLevel").asNumber(), 1);
    EXPECT_FALSE(active("Canvas/LevelSelection"));
    EXPECT_TRUE(active("Canvas/LoadingScreen"));
    EXPECT_TRUE(game.query("get Audio/Start AudioSource.isPlaying").asBool()) << "sound is on after the first run";
    EXPECT_TRUE(active("Canvas/BusyIndicator/Spinner")) << "the device's busy wheel shows over the screen";
    waitForLevel();
    EXPECT_EQ(game.query("get Canvas/LevelLabel text").asString(), "Level 02");
    EXPECT_FALSE(game.runtime().service<device::Device>()->busyIndicatorShown());
}

TEST_F(CarouselTest, PaintIsStoredShownAndCarriedIntoTheLevel) {
    openCarousel();
    game.act("click Canvas/LevelSelection/Paint/Paint2");
    EXPECT_EQ(game.query("get-pref int CurrentColor").asNumber(), 2);
    EXPECT_EQ(showcasePaint(), carousel().carColors[2]);
    game.act("click " + card(0) + "/Play");
    waitForLevel();
    auto* manager = game.runtime().findObjectOfType<levelplay::LevelManager>();
    ASSERT_NE(manager, nullptr);
    const Color body = game.runtime().findPath("Car/Body")->getComponent<render::MeshRenderer>()->material()->color();
    // The menu hands over only the index 2; the level looks it up in its own list of colours,
    // which must therefore hold the same paint there.
    EXPECT_EQ(body, manager->carColors[2]);
}

TEST_F(CarouselTest, StoredPaintShowsOnTheCarAndOnItsSwatchFromTheStart) {
    // Collects every ringed swatch, so two marks at once, or none, fail the comparison as surely
    // as a wrong one.
    auto marked = [&] {
        std::vector<int> swatches;
        for (int i = 0; i < 8; ++i)
            if (active(fmt::format("Canvas/LevelSelection/Paint/Paint{}/Selected", i))) swatches.push_back(i);
        return swatches;
    };
    openCarousel({"int CurrentColor 5"});
    EXPECT_EQ(showcasePaint(), carousel().carColors[5]) << "painted before any swatch is pressed";
    EXPECT_EQ(marked(), std::vector<int>{5});

    game.act("click Canvas/LevelSelection/Paint/Paint1");
    EXPECT_EQ(showcasePaint(), carousel().carColors[1]);
    EXPECT_EQ(marked(), std::vector<int>{1}) << "the mark moves with the choice";

    test::LogRecorder log;
    // The eight paints have indices 0 to 7, so 99 falls back to 7, both on the car and on the
    // swatches.
    openCarousel({"int CurrentColor 99"});   // an edited save: the level paints with the last colour
    EXPECT_EQ(showcasePaint(), carousel().carColors[7]);
    EXPECT_EQ(marked(), std::vector<int>{7});
    EXPECT_TRUE(log.contains("CurrentColor = 99 is outside"));
}

TEST_F(CarouselTest, PaintListMatchesTheLevelScene) {
    game.act("load Menu");
    // A copy, because loading the level replaces the menu scene that the carousel belongs to.
    const std::vector<Color> menuColors = carousel().carColors;
    game.act("load Level");
    auto* manager = game.runtime().findObjectOfType<levelplay::LevelManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(menuColors, manager->carColors) << "the level paints the car by the index the carousel stores";
}

TEST_F(CarouselTest, ShowcaseCarStandsStillOnItsSpot) {
    openCarousel();
    const std::string before = game.query("get ShowcaseCar Transform.position").toJson();
    game.act("seconds 3");
    EXPECT_EQ(game.query("get ShowcaseCar Transform.position").toJson(), before);
}

TEST_F(CarouselTest, CardsShowTheShippedLevelData) {
    openCarousel();
    const auto data = carouselLevels(game.runtime().assets());
    ASSERT_EQ(data->levels.size(), static_cast<std::size_t>(onLevelSelection::kLevelCount));
    // The first, the tenth and the last level stand for the rest; a card wired to the wrong level
    // would show another name.
    for (int i : {0, 9, 49}) {
        const CarouselLevel* level = data->find(i);
        ASSERT_NE(level, nullptr) << i;
        // Only the card of the level in view is on, so the others are switched on before their
        // texts are read.
        game.act("set " + card(i) + " active true");
        EXPECT_EQ(game.query("get " + card(i) + "/Title text").asString(), level->name) << i;
        EXPECT_EQ(game.query("get " + card(i) + "/Details text").asString(), levelDetails(*level)) << i;
    }
}

}  // namespace
}  // namespace bayline::menus
