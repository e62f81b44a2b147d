/*
 * Keeps a working copy of the coin balance in totalMoney beside the value stored under
 * totalMoneyKey. start copies the store to memory and SetMoney changes the copy and then writes it
 * out, while the developer keys go the other way: update edits the store and lateUpdate reads it
 * back. Those three routes also refresh the text through UpdateDisplay.
 */
#include "garage/t_money.hpp"

#include <algorithm>
#include <limits>

#include "garage/developer_keys.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/culture.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/graphic.hpp"
#include "state/keys.hpp"

namespace bayline::garage {

namespace {
constexpr int kPlainBelow = 51;            // smaller balances show without grouping
constexpr int kDeveloperCoins = 1000000;
constexpr const char* kGroupedPattern = "###,###,###,###";
}  // namespace

// The sum is formed in long long, where two int-sized values cannot overflow, and then clamped:
// 2147483647 plus 1000000 stays 2147483647 instead of turning negative.
int addCoins(int balance, long long amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// 50 gives "50 $" without the culture being used; negative balances take this plain branch as
// well.
std::string balanceText(int money, const device::Culture& culture) {
    const std::string number = money < kPlainBelow ? std::to_string(money)
                                                   : device::formatPattern(money, kGroupedPattern, culture);
    return number + " $";
}

void T_Money::start() {
    audioSource = getComponent<audio::AudioSource>();
    totalMoney = runtime().prefs().getInt(totalMoneyKey);
    UpdateDisplay();
}

void T_Money::update() {
    PrefStore& prefs = runtime().prefs();
    switch (developerKeyPressed(runtime())) {
    case DeveloperKey::EraseEverything:
        prefs.deleteAll();
        log::info("garage", "developer key: saved state erased");
        break;
    // Adds to the stored balance, not to totalMoney: a stored 500 becomes 1000500, which
    // lateUpdate then shows.
    case DeveloperKey::AddCoins: prefs.setInt(totalMoneyKey, addCoins(prefs.getInt(totalMoneyKey), kDeveloperCoins)); break;
    case DeveloperKey::None: break;
    }
}

void T_Money::lateUpdate() {
    // After a developer key (this wallet's or another utility's) the wallet takes the balance
    // from the store again, so its next change cannot write an erased or outdated one back.
    if (developerKeyPressed(runtime()) == DeveloperKey::None) return;
    totalMoney = runtime().prefs().getInt(totalMoneyKey);
    UpdateDisplay();
}

void T_Money::UpdateDisplay() {
    ui::Text* text = totalMoneyText.get();
    if (!text) return;
    const auto* device = runtime().service<device::Device>();
    // Without a device service the number is formatted with the en_US culture.
    text->text = balanceText(totalMoney, device ? device->culture() : device::cultureForLocale("en_US"));
}

// Does not test whether the balance covers a negative value, so callers compare the price with the
// balance first.
void T_Money::SetMoney(int value) {
    totalMoney = addCoins(totalMoney, value);
    UpdateDisplay();
    runtime().prefs().setInt(totalMoneyKey, totalMoney);
}

void T_Money::PlayAudio(int id) {
    audio::AudioSource* source = audioSource.get();
    const auto& clip = id == 0 ? buyClip : errorClip;
    if (source && clip) source->playOneShot(clip, 1.0f);
}

std::vector<std::string> T_Money::checkLimits() const {
    if (totalMoneyKey == state::keys::Coins) return {};
    return {"totalMoneyKey must be \"Coins\", the key every other part of the game keeps the coins under (it is \"" +
            totalMoneyKey + "\")"};
}

}  // namespace bayline::garage
