// A recording given to --replay: it parses, or is refused with the line that does not fit;
// what parses writes back to the same text and reads back to the same recording.
#include "fuzz_targets.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/replay_file.hpp"

namespace bayline::fuzz {
namespace {

std::string fileOf(const app::Recording& rec) {
    std::string text;
    for (const auto& line : app::headerLines(rec.header)) text += line + "\n";
    for (const auto& [key, value] : rec.stored) text += app::storedLine(key, value) + "\n";
    for (const auto& entry : rec.entries) text += app::entryLine(entry) + "\n";
    if (rec.endState) text += app::endLine(*rec.endState) + "\n";
    return text;
}

}  // namespace

int recording(const std::uint8_t* data, std::size_t size) {
    auto first = app::parseRecording(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.rec");
    if (!first) return 0;
    const std::string text = fileOf(first.value());
    auto second = app::parseRecording(text, "fuzz.rec");
    if (!second) {
        std::fprintf(stderr, "the written recording does not read back: %s\n%s", second.error().c_str(), text.c_str());
        std::abort();
    }
    if (const std::string again = fileOf(second.value()); again != text) {
        std::fprintf(stderr, "the recording reads back otherwise:\n%s---\n%s", text.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace bayline::fuzz
