// The bayline program: the game window, or a headless run driven by the automation console.
#include <iostream>
#include <string>
#include <vector>

#include "challenge/challenge_demo.hpp"
#include "game_modules.hpp"
#include "levelplay/level_demo.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/options.hpp"
#include "platform/app/record_replay.hpp"
#include "platform/app/window_runner.hpp"
#ifdef BAYLINE_PAGE_SOUND_DIR
#include "sound_files.hpp"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = bayline::app::parseOptions(args);
    if (!options) {
        std::cerr << "bayline: " << options.error() << "\n" << bayline::app::usage();
        return 1;
    }
    if (options->help) {
        std::cout << bayline::app::usage();
        return 0;
    }
    if (options->version) {
        std::cout << "bayline " << BAYLINE_VERSION << "\n";
        return 0;
    }
    auto modules = bayline::gameModules();
    // A replay plays the recorded input only: a demo's driver is in it already.
    if (options->replay) return bayline::app::runReplay(*options, modules);
    if (options->demo)
        if (auto demo = options->challenge ? bayline::challenge::prepareChallengeDemo(*options, modules, std::cout)
                                           : bayline::levelplay::prepareDemo(*options, modules, std::cout);
            !demo) {
            std::cerr << "bayline: " << demo.error() << "\n";
            return 1;
        }
#ifdef BAYLINE_PAGE_SOUND_DIR
    // The browser build makes its sounds here, before any scene loads a clip, instead of
    // downloading them.
    if (std::string error; !bayline::synth::writeSoundFiles(BAYLINE_PAGE_SOUND_DIR, error))
        std::cerr << "bayline: the sounds could not be made, the game plays silent: " << error << "\n";
#endif
    if (options->headless) return bayline::app::runHeadless(*options, modules);
    return bayline::app::runWindowed(*options, modules);
}
