#pragma once
// The garage's wallet: loads the balance when its scene starts, shows it with " $", adds
// purchases (negative) and awards to it and stores the result at once, and plays the
// purchase and refusal sounds. Garage components find it by type.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioClip;
class AudioSource;
}  // namespace bayline::audio
namespace bayline::ui {
class Text;
}
namespace bayline::device {
struct Culture;
}

namespace bayline::garage {

// The balance as the wallet shows it: below 51 plain digits, from 51 on digit groups with
// the culture's separator ("1,400 $" in English, "1.400 $" in German).
[[nodiscard]] std::string balanceText(int money, const device::Culture& culture);

// balance + amount, held within the stored int's range instead of wrapping around.
[[nodiscard]] int addCoins(int balance, long long amount);

class T_Money final : public Component {
public:
    int totalMoney = 0;                  // the balance this scene works with
    std::string totalMoneyKey;           // must be "Coins", the key the rest of the game uses
    Ref<ui::Text> totalMoneyText;
    Ref<GameObject> showOfferWindow;     // offers more coins when a part is too dear
    Ref<audio::AudioSource> audioSource; // taken from this object at start
    std::shared_ptr<audio::AudioClip> buyClip;
    std::shared_ptr<audio::AudioClip> errorClip;

    void start() override;
    void update() override;              // the developer keys
    void lateUpdate() override;

    void UpdateDisplay();
    [[nodiscard]] int GetMoney() const { return totalMoney; }
    // Adds `value` (a purchase passes the negative price), shows and stores the result.
    void SetMoney(int value);
    void ChangeMoney(int value) { SetMoney(value); }
    // 0 plays the purchase sound, anything else the refusal.
    void PlayAudio(int id);

    [[nodiscard]] std::vector<std::string> checkLimits() const;
};

}  // namespace bayline::garage
