#pragma once
// The garage's upgrade panel: the engine, speed and brake levels (0 to maxUpgradeLevel) of
// the car on display, the price of each line's next step, and buying a step. A step is
// bought only when the balance is strictly more than its price (a balance equal to the
// price is refused, as is one the wallet does not hold); a refusal shows the offer window
// and plays the refusal sound. Levels are kept per car ("Engine" + car and so on) and only
// rise; a stored level outside 0..maxUpgradeLevel is shown and raised from the nearest end.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "state/keys.hpp"

namespace bayline::audio {
class AudioSource;
}
namespace bayline::ui {
class Text;
}

namespace bayline::garage {

class T_Money;

inline constexpr const char* kUpgradeCompletedKey = "UPGRADE_COMPLETED";   // a line at its top level

class UpgradeSystem final : public Component {
public:
    int tEngine = 0, tSpeed = 0, tBrake = 0;   // levels of the car on display
    int maxUpgradeLevel = 10;
    Ref<ui::Text> EngineTXT, SpeedTXT, BrakeTXT;
    std::vector<int> enginePrice, speedPrice, brakePrice;   // next step's price, by current level
    Ref<ui::Text> enginePriceText, speedPriceText, brakePriceText;
    Ref<audio::AudioSource> boxSound;
    Ref<GameObject> Shop;
    Ref<T_Money> tMoney;
    Ref<GameObject> upgradeMenu, controlls;

    void start() override;

    void LoadUpgrade();
    void EngineUpgrade();
    void SpeedUpgrade();
    void BrakeUpgrade();
    void OpenUpgrade();
    void ToggleUpgradeMenu(GameObject* target);

    [[nodiscard]] std::vector<std::string> checkLimits() const;

private:
    struct Line {
        int& level;
        const std::vector<int>& price;
        Ref<ui::Text>& levelText;
        Ref<ui::Text>& priceText;
        std::string (*key)(int car);
    };
    [[nodiscard]] Line engine() { return {tEngine, enginePrice, EngineTXT, enginePriceText, &state::keys::engine}; }
    [[nodiscard]] Line speed() { return {tSpeed, speedPrice, SpeedTXT, speedPriceText, &state::keys::speed}; }
    [[nodiscard]] Line brake() { return {tBrake, brakePrice, BrakeTXT, brakePriceText, &state::keys::brake}; }

    [[nodiscard]] int car() const;
    void load(const Line& line);
    void showTexts(const Line& line);
    void buyStep(const Line& line);
    [[nodiscard]] bool carOwned() const;
};

}  // namespace bayline::garage
