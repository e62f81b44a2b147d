/*
 * Starts a headless host on the session's temporary folder and drives it with console text,
 * reading the answers back as one JSON value per printed line. Queries and actions both pass a
 * single line through run and then check its answer, and closing ads is built from those two.
 */
#include "support/game_session.hpp"

#include <gtest/gtest.h>

#include "game_modules.hpp"

namespace bayline::test {

GameSession::GameSession(const std::function<void(app::Options&)>& adjust) {
    app::Options options;
    options.headless = true;
    options.dataDir = dir_.path();
    options.assetDir = BAYLINE_ASSET_DIR;
    if (adjust) adjust(options);
    host_ = std::make_unique<app::GameHost>(options, gameModules());
    // The callback steps the host by one fixed frame, so the host must exist before the console
    // can run anything.
    console_ = std::make_unique<app::Console>(host_->runtime(), out_, [this] { host_->fixedFrame(); });
}

GameSession::~GameSession() {
    // The console goes first because it was built on the host's runtime and its callback uses the
    // host. Both are gone before dir_ deletes the data folder.
    console_.reset();
    host_.reset();
}

std::vector<Value> GameSession::run(const std::vector<std::string>& lines) {
    std::vector<Value> answers;
    for (const auto& line : lines) {
        // Emptied before each command, or the answers of earlier lines would be parsed again.
        out_.str("");
        console_->execute(line, ++line_);
        std::istringstream printed(out_.str());
        for (std::string json; std::getline(printed, json);) {
            auto parsed = parseJson(json);
            EXPECT_TRUE(parsed) << json;
            if (parsed) answers.push_back(std::move(parsed.value()));
        }
    }
    return answers;
}

Value GameSession::query(const std::string& line) {
    auto answers = run({line});
    // Guards the indexing below, which needs exactly one answer.
    if (answers.size() != 1) {
        ADD_FAILURE() << line << ": expected one answer";
        return {};
    }
    const Value* error = answers[0].find("error");
    EXPECT_EQ(error, nullptr) << line << ": " << (error ? error->asString() : "");
    const Value* value = answers[0].find("value");
    return value ? *value : Value{};
}

bool GameSession::closeShownAd() {
    const std::string overlay = "Ads/AdCanvas";
    if (query("find AdOverlay").asArray().empty()) return false;
    const std::string close = overlay + "/FullScreen/Card/Close";
    bool closed = false;
    // Ads asked for while one showed come one after another.
    for (int ad = 0; ad < 8 && query("get " + overlay + " AdOverlay.showing").asBool(); ++ad) {
        // Waits at most 120 rounds of ten frames, 1200 in all, so a button that stays inactive
        // cannot hang the test.
        for (int i = 0; i < 120 && !query("get " + close + " active").asBool(); ++i) act("frames 10");
        act("click " + close);
        closed = true;
    }
    EXPECT_FALSE(query("get " + overlay + " AdOverlay.showing").asBool()) << "the ad did not close";
    return closed;
}

void GameSession::act(const std::string& line) {
    auto answers = run({line});
    ASSERT_EQ(answers.size(), 1u) << line;
    const Value* error = answers[0].find("error");
    EXPECT_EQ(error, nullptr) << line << ": " << (error ? error->asString() : "");
}

}  // namespace bayline::test
