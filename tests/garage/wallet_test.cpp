// The wallet and the first-run defaults on the real game: the defaults a new player gets,
// in their order; the balance display in two cultures; spending; and the developer keys,
// refused without the developer setting.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/prefs.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "support/game_session.hpp"

namespace bayline::garage {
namespace {

// Passes everything to the game's own store and notes every int written, in order.
class WriteRecorder final : public PrefStore {
public:
    // Keeps a reference only, so the wrapped store must outlive the recorder.
    explicit WriteRecorder(PrefStore& inner) : inner_(inner) {}
    std::int32_t getInt(std::string_view key) const override { return inner_.getInt(key); }
    float getFloat(std::string_view key) const override { return inner_.getFloat(key); }
    std::string getString(std::string_view key) const override { return inner_.getString(key); }
    void setInt(std::string_view key, std::int32_t value) override {
        // The key is copied because a string_view does not own its characters, and the list is
        // read long after the call. A key written twice appears twice.
        writes.emplace_back(std::string(key), value);
        inner_.setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override { inner_.setFloat(key, value); }
    void setString(std::string_view key, std::string_view value) override { inner_.setString(key, value); }
    // Clears the wrapped store but not the list of writes, which the test clears itself.
    void deleteAll() override { inner_.deleteAll(); }

    std::vector<std::pair<std::string, int>> writes;

private:
    PrefStore& inner_;
};

// The expected ints in the order they must be written: nine single entries, then three parts for
// each of ten cars, 39 in all. The parts go car by car, "0Ring0", "0Spoiler0", "0Mirror0",
// "1Ring0" and so on, so swapping the two loops would change the expectation.
std::vector<std::pair<std::string, int>> firstRunTable() {
    std::vector<std::pair<std::string, int>> table = {
        {"FirstRun", 3}, {"LevelNum", 1}, {"AmbientSound", 3}, {"Sea", 3}, {"Car0", 3},
        {"CarColor0", 0}, {"CarColor1", 3}, {"Coins", 1400}, {"LevelXP", 1},
    };
    for (int car = 0; car <= 9; ++car)
        for (const char* part : {"Ring0", "Spoiler0", "Mirror0"}) table.emplace_back(std::to_string(car) + part, 3);
    return table;
}

class WalletTest : public ::testing::Test {
protected:
    int pref(const std::string& key) { return static_cast<int>(game.query("get-pref int " + key).asNumber()); }
    std::string balance() { return game.query("get Canvas/Wallet/Amount text").asString(); }
    test::GameSession game;
};

TEST_F(WalletTest, AFreshInstallGetsTheWholeTableInOrderWhenTheMenuOpens) {
    // Taken before the swap, because this is both the store the recorder forwards to and the one
    // put back at the end.
    PrefStore& store = game.runtime().prefs();
    WriteRecorder recorder(store);
    game.runtime().setPrefs(&recorder);
    // Used as a scope guard: the deleter frees nothing but installs the original store again. It
    // is declared after the recorder and so destroyed before it, which means the runtime is not
    // left pointing at a dead recorder, even when the test is left early.
    const std::unique_ptr<PrefStore, std::function<void(PrefStore*)>> restore(
        &store, [this](PrefStore* original) { game.runtime().setPrefs(original); });
    game.act("load Menu");
    const auto table = firstRunTable();
    std::map<std::string, bool> inTable;
    for (const auto& [key, value] : table) inTable[key] = true;
    std::vector<std::pair<std::string, int>> defaults;
    // Ints outside the table are ignored, but order and repeats are kept, so a default written
    // twice or out of turn fails the comparison.
    for (const auto& write : recorder.writes)
        if (inTable.count(write.first)) defaults.push_back(write);
    EXPECT_EQ(defaults, table);
    for (int car = 0; car <= 9; ++car)
        for (int item = 0; item <= 9; ++item) {
            // Gives keys such as "3Roof7", a hundred in all. An absent int reads as 0 here, just
            // as the erased ones do in the developer key test.
            const std::string roof = std::to_string(car) + "Roof" + std::to_string(item);
            EXPECT_EQ(recorder.getInt(roof), 0) << "no roof is given: " << roof;
        }

    // Spending every coin is no reason to start again: a later start writes nothing back.
    game.act("set-pref int Coins 0");
    // Forgets the writes of the first start and of the line above, so that the loop below sees
    // only what the second start writes.
    recorder.writes.clear();
    game.act("load Menu");
    for (const auto& write : recorder.writes) EXPECT_FALSE(inTable.count(write.first)) << write.first;
    EXPECT_EQ(pref("Coins"), 0);
}

TEST_F(WalletTest, BalanceShowsPlainBelow51AndGroupedFrom51) {
    // 50 and 51 are the two sides of the boundary in the test's name. Both read the same, as a
    // separator first shows with four digits, and the negative amount keeps its sign.
    const std::pair<int, const char*> english[] = {
        {0, "0 $"}, {50, "50 $"}, {51, "51 $"}, {1400, "1,400 $"}, {1234567, "1,234,567 $"}, {-300, "-300 $"}};
    for (const auto& [coins, text] : english) {
        // 3 is what the defaults table stores for FirstRun, so this session, which does not open
        // the menu, counts as one past its first run.
        game.act("set-pref int FirstRun 3");
        game.act("set-pref int Coins " + std::to_string(coins));
        game.act("load Garage");
        EXPECT_EQ(balance(), text) << coins;
    }
    // Changes only how the number is grouped: 1400 becomes "1.400 $", while the sign keeps its
    // place after the amount.
    game.runtime().service<device::Device>()->setCultureOverride("de_DE");
    const std::pair<int, const char*> german[] = {{50, "50 $"}, {1400, "1.400 $"}, {1234567, "1.234.567 $"}};
    for (const auto& [coins, text] : german) {
        game.act("set-pref int Coins " + std::to_string(coins));
        game.act("load Garage");
        EXPECT_EQ(balance(), text) << coins;
    }
}

TEST_F(WalletTest, SpendingAddsTheNegativePriceAndStoresIt) {
    game.act("load Menu");
    game.act("load Garage");
    // The amount is added, not assigned: 1400 - 300 = 1100.
    game.act("call Wallet T_Money.SetMoney -300");
    EXPECT_EQ(pref("Coins"), 1100);
    EXPECT_EQ(balance(), "1,100 $");
    // 1100 + 2147483647 is 2147484747, which is 1100 more than a 32-bit int can hold.
    game.act("call Wallet T_Money.ChangeMoney 2147483647");
    EXPECT_EQ(pref("Coins"), 2147483647) << "a balance past the int range stops at its end instead of wrapping";
}

TEST_F(WalletTest, DeveloperKeysDoNothingWithoutTheDeveloperSetting) {
    game.act("load Menu");
    game.act("load Garage");
    for (const char* key : {"E", "H"}) game.act(std::string("key tap ") + key);
    EXPECT_EQ(pref("Coins"), 1400);
    EXPECT_EQ(pref("FirstRun"), 3);
    EXPECT_EQ(balance(), "1,400 $");
    // The same keys are tried in the menu too, since with the setting on both scenes answer them.
    game.act("load Menu");
    for (const char* key : {"E", "H"}) game.act(std::string("key tap ") + key);
    EXPECT_EQ(pref("Coins"), 1400);
    EXPECT_EQ(pref("LevelNum"), 1);
}

TEST(DeveloperKeys, WithTheSettingEAddsCoinsAndHErasesEverything) {
    // The developer option is set while the session is being built, so this test makes its own
    // session instead of using the fixture's.
    test::GameSession game([](app::Options& options) { options.developer = true; });
    auto pref = [&](const char* key) { return static_cast<int>(game.query(std::string("get-pref int ") + key).asNumber()); };
    game.act("load Menu");
    game.act("key tap E");
    EXPECT_EQ(pref("Coins"), 1400 + 14000);
    game.act("key tap H");
    // Erased ints read as 0. With FirstRun back at 0, the next opening of the menu counts as a
    // first run and fills the table again.
    EXPECT_EQ(pref("FirstRun"), 0);
    EXPECT_EQ(pref("Coins"), 0);
    game.act("load Menu");
    EXPECT_EQ(pref("FirstRun"), 3) << "after the erase the defaults are written again";
    EXPECT_EQ(pref("Coins"), 1400);

    // In the garage both the wallet (1,000,000) and the utility (14,000) answer E; the
    // wallet then shows what the store holds, and after H it holds nothing.
    game.act("load Garage");
    game.act("key tap E");
    EXPECT_EQ(pref("Coins"), 1400 + 1000000 + 14000);
    EXPECT_EQ(game.query("get Canvas/Wallet/Amount text").asString(), "1,015,400 $");
    game.act("key tap H");
    EXPECT_EQ(pref("Coins"), 0);
    EXPECT_EQ(game.query("get Canvas/Wallet/Amount text").asString(), "0 $");
    // 0 + 10 = 10. A wallet still adding to its balance from before the erase would store
    // 1,015,410.
    game.act("call Wallet T_Money.SetMoney 10");
    EXPECT_EQ(pref("Coins"), 10) << "the erased balance is not written back";
}

}  // namespace
}  // namespace bayline::garage
