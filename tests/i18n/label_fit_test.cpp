// Every label of the main screens, in every language, fits its box: at its own size, or
// shrunk (down to half) or wrapped, never cut off or spilling over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/label_fit.hpp"
#include "platform/render/renderer.hpp"
#include "support/game_session.hpp"

namespace bayline::i18n {
namespace {

struct Screen {
    const char* name;
    std::vector<std::string> open;   // console lines that bring the screen up
};

const std::vector<Screen> kScreens = {
    {"title page", {"load Menu"}},
    {"level carousel", {"load Menu", "click Canvas/MainPanel/Play", "frames 2"}},
    {"settings and language panels", {"load Menu", "click Canvas/MainPanel/Settings", "frames 2", "click Canvas/MainPanel/Language"}},
    {"garage", {"load Garage"}},
    {"level", {"set-pref int CurrentLevel 0", "load Level"}},
    {"challenge", {"set-pref int LevelID 0", "load Day_Car"}},
    {"shop", {"load Shop"}},
};

TEST(LabelFit, EveryLabelOfTheMainScreensFitsInEveryLanguage) {
    bayline::test::GameSession game;
    auto* renderer = game.runtime().service<render::Renderer>();
    ASSERT_NE(renderer, nullptr);
    for (const Screen& screen : kScreens) {
        for (const std::string& line : screen.open) game.act(line);
        game.act("frames 3");
        for (std::string_view code : kLanguageCodes) {
            game.act("set-pref string lang " + std::string(code));
            game.act("frames 2");
            const auto labels = render::fitLabels(game.runtime(), renderer->text());
            EXPECT_GT(labels.size(), 3u) << screen.name << ": the screen shows its labels";
            for (const auto& label : labels)
                EXPECT_TRUE(label.fit.fits) << screen.name << ", " << code << ": " << label.object->path() << " \"" << label.text
                                            << "\" overflows even at " << label.fit.pixelSize << " px";
        }
        game.act("set-pref string lang en");
    }
}

}  // namespace
}  // namespace bayline::i18n
