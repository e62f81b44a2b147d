/*
 * Turns a recorded run into lines of text and reads such text back. The line functions return text
 * without newlines; parseRecording takes the whole text and rebuilds the header, stored values,
 * entries and end state, and readRecording feeds it a file. Writer and parser must change
 * together: text that may hold spaces or odd bytes goes out through quote or word and comes back
 * through words, and floats go out through number. The parser stops at the first line that does
 * not fit and returns an Error instead of a partial Recording.
 */
#include "platform/app/replay_file.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/parse_number.hpp"
#include "platform/core/value.hpp"

namespace bayline::app {
namespace {

constexpr std::string_view kMagic = "bayline recording 1";

// Merges several lambdas into one callable by inheriting the call operator of each, so std::visit
// can pick one by the type of the entry.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Shortest round-trip text; unlike JSON it keeps infinities and NaN.
std::string number(float f) {
    char buf[64];
    // to_chars writes no terminating zero, so the string is cut at r.ptr. Without a precision it
    // picks the shortest digits that read back to the same float, which fits easily in the buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Text in double quotes, any byte kept: \\ and \" escape themselves, bytes outside
// printable ASCII are written \xHH. A saved string can hold anything an edited save holds.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // As unsigned, byte 0xe9 is 233 and comes out as \xe9; a signed char would be negative
        // here. A newline comes out as \x0a, so quoted text never breaks its line in two.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += {'\\', c};
        else if (b < 0x20 || b >= 0x7f) out += fmt::format("\\x{:02x}", b);
        else out += c;
    }
    return out + "\"";
}

// Gives 0 to 15, or -1 for a character that is no hex digit. Both cases are accepted, though quote
// writes lower case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Words split at spaces; a word that starts with a double quote runs to its closing quote,
// spaces included, and is read back as quote wrote it.
Result<std::vector<std::string>> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        if (line[i] != '"') {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            out.emplace_back(line.substr(start, i - start));
            continue;
        }
        std::string text;
        // The index starts after the opening quote and has no bound in the loop header, because
        // running off the line must be an error and not a normal end.
        for (++i;; ++i) {
            if (i >= line.size()) return Error{"a quoted text has no closing quote"};
            const char c = line[i];
            if (c == '"') break;
            if (c != '\\') {
                text += c;
                continue;
            }
            // The length is tested before looking ahead, so a backslash at the end of the line
            // falls through to the error. The ++i below takes the escaped character, which keeps
            // an escaped quote from closing the text.
            if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                text += line[++i];
            } else if (i + 3 < line.size() && line[i + 1] == 'x' && hexDigit(line[i + 2]) >= 0 && hexDigit(line[i + 3]) >= 0) {
                // For \x41 this is 4 * 16 + 1 = 65, the letter A. The 3 added next skips x and
                // both digits; the loop's own ++i then leaves the escape.
                text += static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
                i += 3;
            } else {
                return Error{"a quoted text has an escape other than \\\\, \\\" or \\xHH"};
            }
        }
        // Steps over the closing quote. What follows must be a space or the end of the line, so
        // "a"b is refused and not read as two words.
        ++i;
        if (i < line.size() && line[i] != ' ') return Error{"a quoted text runs into the next word"};
        out.push_back(std::move(text));
    }
    return out;
}

// A word as it is, or quoted when it would not read back as one word.
std::string word(std::string_view text) {
    // Empty text is not plain: written bare it would vanish and leave the line a word short. The
    // cast is needed because isalnum is undefined for negative values.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
    return plain ? std::string(text) : quote(text);
}

// Reads words 1 and 2, since word 0 is the kind of line. Callers check the exact word count
// themselves, as a resolution line has a fourth word; a side below 1 is refused.
std::optional<glm::ivec2> parseSize(const std::vector<std::string>& w) {
    if (w.size() < 3) return std::nullopt;
    const auto x = parseNumber<int>(w[1]);
    const auto y = parseNumber<int>(w[2]);
    if (!x || !y || *x < 1 || *y < 1) return std::nullopt;
    return glm::ivec2(*x, *y);
}

std::optional<bool> parseFlag(std::string_view w) {
    if (w != "0" && w != "1") return std::nullopt;
    return w == "1";
}

}  // namespace

// The magic line must come first, because the parser compares the first line with it exactly.
// Paths and the language are quoted even when plain. A digest is padded to 16 hex digits and must
// be read back in base 16.
std::vector<std::string> headerLines(const RecordingHeader& h) {
    std::vector<std::string> lines{std::string(kMagic), fmt::format("build {} {}", word(h.version), word(h.buildId))};
    for (const AssetDigest& a : h.assets) lines.push_back(fmt::format("asset {} {:016x}", quote(a.path), a.digest));
    lines.push_back(fmt::format("start {}", h.startScene));
    lines.push_back(fmt::format("screen {} {}", h.screen.x, h.screen.y));
    lines.push_back(fmt::format("resolution {} {} {}", h.resolution.x, h.resolution.y, h.fullScreen ? 1 : 0));
    lines.push_back(fmt::format("touch {}", h.touch ? 1 : 0));
    lines.push_back(fmt::format("developer {}", h.developer ? 1 : 0));
    lines.push_back(fmt::format("language {}", quote(h.language)));
    lines.push_back(fmt::format("clock {}", h.clockStartUs));
    return lines;
}

std::string storedLine(const std::string& key, const StoredValue& v) {
    return fmt::format("stored {} {} {} {}", quote(key), v.i, number(v.f), quote(v.s));
}

// The visitor has no catch-all, so adding a type to RecordedEntry fails to compile until it gets a
// line here. It needs a matching branch in parseRecording too.
std::string entryLine(const RecordedEntry& entry) {
    return std::visit(Overloaded{
                          [](const FrameEntry& e) { return "frame " + number(e.dt); },
                          [](const InputEntry& e) {
                              // Only SelfDrive is marked; another origin is written as a plain
                              // input and reads back as Player.
                              return std::string(e.origin == input::EventOrigin::SelfDrive ? "input self-drive " : "input ") +
                                     input::formatInputEvent(e.event);
                          },
                          [](const CommandEntry& e) { return "command " + e.line; },
                          [](const LoadEntry& e) { return fmt::format("load {}", e.buildIndex); },
                          [](const ScreenEntry& e) { return fmt::format("screen {} {}", e.size.x, e.size.y); },
                          [](const ResolutionEntry& e) {
                              return fmt::format("resolution {} {} {}", e.size.x, e.size.y, e.fullScreen ? 1 : 0);
                          },
                          [](const TouchEntry& e) { return fmt::format("touch {}", e.touch ? 1 : 0); },
                      },
                      entry);
}

// The JSON has to be a single line, since the parser takes the end state from one line and refuses
// text after it.
std::string endLine(const std::string& endStateJson) { return "end " + endStateJson; }

// Header lines may come in any order after the magic line, and a repeated single-value line
// overwrites the earlier one. An end line is optional; once it is read, only empty lines may
// follow.
Result<Recording> parseRecording(std::string_view text, const std::string& file) {
    Recording rec;
    std::size_t pos = 0;
    int number = 0;
    bool headerDone = false;   // the first entry ends the header: header lines after it are screen changes
    bool sawMagic = false, sawBuild = false, sawStart = false;
    while (pos < text.size()) {
        // A last line without a newline is still read: find then gives npos, and min turns that
        // into the text's size. The position set below may pass the size by one, which the loop
        // test allows for.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Empty lines are counted before they are skipped, so the number in an error matches the
        // one an editor shows.
        ++number;
        auto fail = [&](std::string_view what) { return Error{fmt::format("{}:{}: {}", file, number, what)}; };
        if (number == 1) {
            if (line != kMagic) return fail(fmt::format("not a bayline recording (expected \"{}\")", kMagic));
            sawMagic = true;
            continue;
        }
        if (line.empty()) continue;
        if (rec.endState) return fail("nothing may follow the end state");
        const std::size_t space = line.find(' ');
        const std::string_view kind = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);

        // Input, command and end lines are handled before words runs, because their remainder is
        // free text with its own syntax. A lone double quote in a command would otherwise be
        // refused as an unclosed text.
        if (kind == "input") {
            // "input self-drive EVENT" for a self-drive's event; a plain "input EVENT" is the player's.
            constexpr std::string_view kSelfDrive = "self-drive ";
            const bool selfDrive = rest.starts_with(kSelfDrive);
            auto event = input::parseInputEvent(selfDrive ? rest.substr(kSelfDrive.size()) : rest);
            if (!event) return fail(event.error());
            rec.entries.emplace_back(
                InputEntry{event.value(), selfDrive ? input::EventOrigin::SelfDrive : input::EventOrigin::Player});
            headerDone = true;
            continue;
        }
        if (kind == "command") {
            if (rest.empty()) return fail("a command line is empty");
            rec.entries.emplace_back(CommandEntry{std::string(rest)});
            headerDone = true;
            continue;
        }
        if (kind == "end") {
            // The JSON is parsed only to check that it is an object; the text itself is kept as it
            // was written.
            auto state = parseJson(rest);
            if (!state || !state->isObject()) return fail("the end state is not a JSON object");
            rec.endState = std::string(rest);
            continue;
        }
        auto w = words(line);
        if (!w) return fail(w.error());
        const std::vector<std::string>& a = w.value();
        if (kind == "frame") {
            const auto dt = a.size() == 2 ? parseNumber<float>(a[1]) : std::nullopt;
            // The negated comparison also refuses NaN, for which dt < 0 would be false and let it
            // through.
            if (!dt || !(*dt >= 0.0f) || *dt > 10.0f) return fail("expected frame SECONDS (0 to 10)");
            rec.entries.emplace_back(FrameEntry{*dt});
            headerDone = true;
        } else if (kind == "load") {
            const auto index = a.size() == 2 ? parseNumber<int>(a[1]) : std::nullopt;
            if (!index || *index < 0) return fail("expected load BUILD-INDEX");
            rec.entries.emplace_back(LoadEntry{*index});
            headerDone = true;
        } else if (kind == "screen") {
            const auto size = a.size() == 3 ? parseSize(a) : std::nullopt;
            if (!size) return fail("expected screen WIDTH HEIGHT in whole pixels");
            // The same line has two meanings by position: before the first entry it sets the
            // header, afterwards it becomes a change at that point of the run. Resolution and
            // touch lines work alike.
            if (headerDone) rec.entries.emplace_back(ScreenEntry{*size});
            else rec.header.screen = *size;
        } else if (kind == "resolution") {
            const auto size = a.size() == 4 ? parseSize(a) : std::nullopt;
            const auto full = a.size() == 4 ? parseFlag(a[3]) : std::nullopt;
            if (!size || !full) return fail("expected resolution WIDTH HEIGHT 0|1 (full screen)");
            if (headerDone) {
                rec.entries.emplace_back(ResolutionEntry{*size, *full});
            } else {
                rec.header.resolution = *size;
                rec.header.fullScreen = *full;
            }
        } else if (kind == "touch") {
            const auto touch = a.size() == 2 ? parseFlag(a[1]) : std::nullopt;
            if (!touch) return fail("expected touch 0 or 1");
            if (headerDone) rec.entries.emplace_back(TouchEntry{*touch});
            else rec.header.touch = *touch;
        } else if (kind == "stored") {
            // Tested ahead of the headerDone branch, so stored lines are accepted between frames
            // too, and they do not end the header. When a key repeats, the later line wins.
            const auto i = a.size() == 5 ? parseNumber<std::int32_t>(a[2]) : std::nullopt;
            const auto f = a.size() == 5 ? parseNumber<float>(a[3]) : std::nullopt;
            if (!i || !f) return fail("expected stored \"KEY\" INT FLOAT \"STRING\"");
            rec.stored.insert_or_assign(a[1], StoredValue{*i, *f, a[4]});
        } else if (headerDone) {
            return fail(fmt::format("\"{}\" has no place among the frames", kind));
        } else if (kind == "build") {
            if (a.size() != 3) return fail("expected build VERSION BUILD-ID");
            rec.header.version = a[1];
            rec.header.buildId = a[2];
            sawBuild = true;
        } else if (kind == "asset") {
            const auto digest = a.size() == 3 ? parseNumber<std::uint64_t>(a[2], 16) : std::nullopt;
            if (!digest) return fail("expected asset \"PATH\" DIGEST");
            rec.header.assets.push_back(AssetDigest{a[1], *digest});
        } else if (kind == "start") {
            const auto index = a.size() == 2 ? parseNumber<int>(a[1]) : std::nullopt;
            if (!index || *index < 0) return fail("expected start BUILD-INDEX");
            rec.header.startScene = *index;
            sawStart = true;
        } else if (kind == "developer") {
            const auto developer = a.size() == 2 ? parseFlag(a[1]) : std::nullopt;
            if (!developer) return fail("expected developer 0 or 1");
            rec.header.developer = *developer;
        } else if (kind == "language") {
            if (a.size() != 2) return fail("expected language \"CODE\"");
            rec.header.language = a[1];
        } else if (kind == "clock") {
            const auto us = a.size() == 2 ? parseNumber<std::int64_t>(a[1]) : std::nullopt;
            if (!us) return fail("expected clock MICROSECONDS");
            rec.header.clockStartUs = *us;
        } else {
            return fail(fmt::format("unknown entry \"{}\"", kind));
        }
    }
    // The magic flag can only be unset here if the text had no lines, as a wrong first line has
    // already returned.
    if (!sawMagic) return Error{fmt::format("{}: empty, not a bayline recording", file)};
    if (!sawBuild || !sawStart) return Error{fmt::format("{}: the header lacks its build or start line", file)};
    // Sorting restores the order the header promises and puts equal paths side by side, which
    // adjacent_find needs since it compares neighbours only.
    std::sort(rec.header.assets.begin(), rec.header.assets.end(),
              [](const AssetDigest& x, const AssetDigest& y) { return x.path < y.path; });
    const auto twice = std::adjacent_find(rec.header.assets.begin(), rec.header.assets.end(),
                                          [](const AssetDigest& x, const AssetDigest& y) { return x.path == y.path; });
    if (twice != rec.header.assets.end())
        return Error{fmt::format("{}: the asset {} is listed twice", file, quote(twice->path))};
    return rec;
}

Result<Recording> readRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{fmt::format("cannot read {}", file.string())};
    std::stringstream text;
    // An empty file inserts nothing and sets the stream's fail bit, but str() still returns empty
    // text, which parseRecording reports as empty.
    text << in.rdbuf();
    return parseRecording(text.str(), file.string());
}

}  // namespace bayline::app
