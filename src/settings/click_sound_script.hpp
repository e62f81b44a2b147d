#pragma once
// The click that menu buttons make while sound is switched on, and the buttons that open
// the game's pages (privacy policy, rating, the maker's other games) in the browser.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioSource;
class AudioClip;
}  // namespace bayline::audio

namespace bayline::settings {

class ClickSoundScript final : public Component {
public:
    std::shared_ptr<audio::AudioClip> clip;
    Ref<audio::AudioSource> source;
    Ref<audio::AudioSource> main;   // kept for the scene data; no rule uses it
    std::string privacyLink;
    std::string rateUsLink;
    std::string moreGamesLink;
    std::string house1Url;
    std::string house2Url;

    // Gives `source` the click clip and plays it when "Sound" is on.
    void btnOnClick();
    void privacyPolicy();
    void rateUs();
    void inHouse1();
    void inHouse2();
    void moreGames();

private:
    // The device refuses anything but an http(s) address, so a bad link opens nothing.
    void open(const std::string& address);
};

}  // namespace bayline::settings
