// Labels in another language, headless, against the same frames untranslated, in one run:
//   BM_TranslatedMenuFrame   a frame of the menu in German with every label's translator
//                            at work (each asks for the stored language's table, as the
//                            translator does every frame), against the same frames with
//                            every translator switched off; tables_parsed counts the table
//                            parses per frame, which must stay at 0
//   BM_ParsingEveryFrame     for information: what one parse of the German table per
//                            translating label, every frame, would cost on top
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game_modules.hpp"
#include "i18n/i18n.hpp"
#include "i18n/i18n_text_translator.hpp"
#include "i18n/language_table.hpp"
#include "platform/app/game_host.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "ratio_report.hpp"

namespace {

namespace fs = std::filesystem;
using namespace bayline;
using Clock = std::chrono::steady_clock;

// A headless game standing on the menu in German, shared by both benchmarks. Set-up aborts on
// failure, since there would be no menu to time.
struct GermanMenu {
    fs::path data;
    std::unique_ptr<app::GameHost> host;

    GermanMenu() {
        // mkdtemp overwrites the trailing XXXXXX in place, so the string must be writable and
        // holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "bayline-i18n-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        data = pattern;
        app::Options options;
        options.headless = true;
        options.dataDir = data;
        host = std::make_unique<app::GameHost>(options, gameModules());
        // Stored before the start, so that the menu scene already finds the language when it comes
        // up.
        host->runtime().prefs().setString(i18n::kLanguageKey, "de");
        if (auto r = host->start("Menu"); !r) std::abort();
        // Thirty untimed frames keep start-up work out of the measurements.
        for (int i = 0; i < 30; ++i) host->fixedFrame();
    }
    ~GermanMenu() {
        // The host goes before its data folder is deleted, and the error_code overload keeps a
        // failed removal from throwing out of the destructor.
        host.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // The flag works in reverse: a translator with `change` false translates. It is set on every
    // translator found, but the returned count takes in the active and enabled ones alone,
    // whichever way `on` points.
    int setTranslating(bool on) {
        int labels = 0;
        host->runtime().forEachComponent([&](Component& c) {
            if (auto* t = dynamic_cast<i18n::I18nTextTranslator*>(&c)) {
                t->change = !on;
                labels += c.isActiveAndEnabled() ? 1 : 0;
            }
        });
        return labels;
    }
    double seconds(int frames) {
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) host->fixedFrame();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

constexpr int kFrames = 60;

void BM_TranslatedMenuFrame(benchmark::State& state) {
    GermanMenu menu;
    i18n::I18n& table = i18n::I18n::of(menu.host->runtime());
    double translatedS = 0.0, plainS = 0.0;
    long frames = 0, parses = 0;
    int labels = 0;
    for (auto _ : state) {
        // Both kinds of frame run in turn on the same menu within each iteration, so a slow spell
        // of the machine weighs on both sides. Parses are counted around the translated batch
        // only.
        labels = menu.setTranslating(true);
        const long before = table.parses();
        translatedS += menu.seconds(kFrames);
        parses += table.parses() - before;
        menu.setTranslating(false);
        plainS += menu.seconds(kFrames);
        frames += kFrames;
    }
    // Total seconds over total frames, in microseconds: 0.12 s for 120 frames gives 1000.
    state.counters["engine_us"] = translatedS / static_cast<double>(frames) * 1e6;
    state.counters["baseline_us"] = plainS / static_cast<double>(frames) * 1e6;
    state.counters["tables_parsed"] = static_cast<double>(parses) / static_cast<double>(frames);
    state.counters["labels"] = labels;
    // Tests the sum over all iterations, so a single parse in the whole run is enough to fail.
    if (parses != 0) state.SkipWithError("a translated frame parsed a table");
}
BENCHMARK(BM_TranslatedMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ParsingEveryFrame(benchmark::State& state) {
    GermanMenu menu;
    const int labels = menu.setTranslating(true);
    // The table is read into memory once, before the loop, so the timed part holds parsing and no
    // file access.
    std::ifstream in(menu.host->runtime().assets().root() / "I18n" / "de.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string german = text.str();
    double parseS = 0.0, frameS = 0.0;
    long frames = 0;
    for (auto _ : state) {
        frameS += menu.seconds(kFrames);
        const auto t0 = Clock::now();
        // With 20 active labels this makes 60 * 20 = 1200 parses per iteration.
        for (int f = 0; f < kFrames; ++f)
            for (int l = 0; l < labels; ++l) benchmark::DoNotOptimize(i18n::parseLanguageTable(german));
        parseS += std::chrono::duration<double>(Clock::now() - t0).count();
        frames += kFrames;
    }
    // The parse cost is added to the measured frame: 400 us of frame and 100 us of parsing give
    // 500 against 400, a ratio of 1.25.
    state.counters["engine_us"] = (frameS + parseS) / static_cast<double>(frames) * 1e6;
    state.counters["baseline_us"] = frameS / static_cast<double>(frames) * 1e6;
    state.counters["labels"] = labels;
}
BENCHMARK(BM_ParsingEveryFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    log::setStderrEnabled(false);
    return bayline::bench::runWithRatios(
        argc, argv, {},
        {{"menu frame in German, every label translated / the same frame untranslated", "BM_TranslatedMenuFrame/min_time:1.000",
          "engine_us", "baseline_us", 1.5},
         {"menu frame if every label parsed its table / the frame as it is", "BM_ParsingEveryFrame/min_time:1.000", "engine_us",
          "baseline_us", bayline::bench::kNoTarget}});
}
