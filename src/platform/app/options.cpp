/*
 * Turns the argument list into an Options in one pass from left to right, and the first argument
 * it cannot accept ends the pass with an Error. Options that take a value consume the next
 * argument through one shared helper. Rules between options are checked after the loop, so their
 * order on the command line does not matter.
 */
#include "platform/app/options.hpp"

#include <fmt/format.h>

#include "platform/core/parse_number.hpp"

namespace bayline::app {

std::string usage() {
    return "usage: bayline [options]\n"
           "  --data-dir DIR      folder for the saved state and bayline.log\n"
           "  --scene INDEX|NAME  start in this scene instead of the menu\n"
           "  --windowed | --fullscreen, --size WxH\n"
           "  --touch             start levels with the on-screen controls\n"
           "  --headless          run the frame loop with no window, no GL and silent audio\n"
           "  --script FILE       run automation console commands from FILE ('-' for stdin)\n"
           "  --record FILE, --replay FILE\n"
           "  --screenshot FILE [--frames N]  write a PNG (.jpg: a JPEG) of frame N and exit\n"
           "  --assets DIR        asset folder (default: the installed one)\n"
           "  --demo [--level N]  play the first level (or level N) by itself and print the outcome\n"
           "  --developer         turn the developer shortcuts on (H erases the saved state, E adds coins)\n"
           "  --demo --challenge [--level N]  the same with the first (or N-th) parking challenge level\n"
           "  --help, --version\n";
}

Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    // Starts at 0, so args must not hold the program name; it would be refused as an unknown
    // option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> Result<std::string> {
            if (i + 1 >= args.size()) return Error{fmt::format("{} needs a value", flag)};
            // Advancing i here makes the loop skip the value: for {"--level", "3"} i goes from 0
            // to 1, "3" is returned and the loop ends at 2. The reference a was bound before this
            // and still names the option, which the tests after the call rely on.
            return args[++i];
        };
        // Accepts only numbers from 1 up, and leaves out unchanged when it refuses.
        auto number = [](const std::string& s, int& out) {
            const auto n = parseNumber<int>(s);
            if (!n || *n <= 0) return false;
            out = *n;
            return true;
        };
        // A repeated option overwrites the earlier one. --windowed and --fullscreen each clear the
        // other, so the last of the two wins.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--windowed") o.windowed = true, o.fullscreen = false;
        else if (a == "--fullscreen") o.fullscreen = true, o.windowed = false;
        else if (a == "--touch") o.touch = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--developer") o.developer = true;
        else if (a == "--challenge") o.challenge = true;
        else if (a == "--level") {
            auto v = value("--level");
            if (!v) return Error{v.error()};
            int n = 0;
            if (!number(v.value(), n)) return Error{fmt::format("--level needs a level number, 1 for the first (not \"{}\")", v.value())};
            o.level = n;
        }
        else if (a == "--data-dir" || a == "--scene" || a == "--script" || a == "--record" || a == "--replay" ||
                 a == "--screenshot" || a == "--assets" || a == "--size" || a == "--frames") {
            // An option with a value must be named both in the condition above and in the chain
            // below. One missing from the chain would land in the final else and be read as a
            // --size.
            auto v = value(a.c_str());
            if (!v) return Error{v.error()};
            if (a == "--data-dir") o.dataDir = v.value();
            else if (a == "--scene") o.scene = v.value();
            else if (a == "--script") o.script = v.value();
            else if (a == "--record") o.record = v.value();
            else if (a == "--replay") o.replay = v.value();
            else if (a == "--screenshot") o.screenshot = v.value();
            else if (a == "--assets") o.assetDir = v.value();
            else if (a == "--frames") {
                if (!number(v.value(), o.frames)) return Error{"--frames needs a positive whole number"};
            } else {
                // For "1280x720" x is 4, which gives "1280" and "720". The npos test has to come
                // first, since without an 'x' there are no two halves to cut.
                const auto x = v.value().find('x');
                if (x == std::string::npos || !number(v.value().substr(0, x), o.width) ||
                    !number(v.value().substr(x + 1), o.height))
                    return Error{"--size needs WIDTHxHEIGHT, for example 1280x720"};
            }
        } else {
            return Error{fmt::format("unknown option \"{}\"", a)};
        }
    }
    if (o.level && !o.demo) return Error{"--level goes with --demo"};
    if (o.challenge && !o.demo) return Error{"--challenge goes with --demo"};
    return o;
}

}  // namespace bayline::app
