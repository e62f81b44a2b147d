#pragma once
// The whole game, headless, on a temporary data folder, driven through the automation
// console exactly as tools outside the code drive it.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/console.hpp"
#include "platform/app/game_host.hpp"
#include "platform/core/value.hpp"
#include "support/temp_dir.hpp"

namespace bayline::test {

class GameSession {
public:
    // `adjust` changes the command-line options the game starts with (say, --developer).
    explicit GameSession(const std::function<void(app::Options&)>& adjust = {});
    ~GameSession();

    // Runs console lines; returns one parsed answer per command.
    std::vector<Value> run(const std::vector<std::string>& lines);
    // Runs one query and returns its "value" (an error answer fails the test).
    Value query(const std::string& line);
    // Runs one action and fails the test if it answered with an error.
    void act(const std::string& line);

    // Closes the full-screen ads that show, if any, as a player does: waits out each one's
    // countdown and presses its close button. Returns whether there was one.
    bool closeShownAd();

    [[nodiscard]] app::GameHost& host() { return *host_; }
    [[nodiscard]] Runtime& runtime() { return host_->runtime(); }
    [[nodiscard]] const std::filesystem::path& dataFolder() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<app::GameHost> host_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    int line_ = 0;
};

}  // namespace bayline::test
