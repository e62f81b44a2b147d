// Scene validator: builds every scene of the build list and every template with the game's
// real component registry, reads every other data file (data_files.hpp), and reports each
// file that the game would refuse to load or would load only with a logged error (a sound
// that cannot be read). Every reference that resolves to nothing ({"ref": ...}, a path string
// in a reference field, a binding's target or object argument) is reported on its own, with
// its file and JSON path.
//   validate_assets [ASSET_DIR]
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "data_files.hpp"
#include "game_modules.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"

namespace {

// A refused build names every reference that resolves to nothing, one per line; each is a
// problem of its own.
template <typename Report>
void reportEachLine(const std::string& message, Report& report) {
    std::size_t start = 0;
    while (start <= message.size()) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        if (end > start) report(message.substr(start, end - start));
        start = end + 1;
    }
}

int validate(const std::filesystem::path& assets) {
    bayline::RuntimeSettings settings;
    settings.assetRoot = assets;
    bayline::Runtime runtime(settings);
    for (const auto& install : bayline::gameModules()) install(runtime);
    int problems = 0;
    int checked = 0;
    auto report = [&](const std::string& message) {
        std::cerr << message << "\n";
        ++problems;
    };
    // Some loaders keep going past a bad asset (a missing sound leaves its source silent)
    // and only log it; the validator counts those as refusals too.
    auto logged = bayline::log::addSink([&](const bayline::log::Message& m) {
        if (m.level == bayline::log::Level::Error) report(m.text);
    });
    if (auto r = runtime.loadBuildList(); !r) {
        report(r.error());
    } else {
        for (const auto& entry : runtime.buildList()) {
            const auto file = assets / "scenes" / entry.file;
            auto doc = bayline::loadJsonFile(file);
            ++checked;
            if (!doc) {
                report(doc.error());
                continue;
            }
            auto scene = bayline::buildScene(runtime, doc.value(), file.string(), entry.name, 0);
            if (!scene) reportEachLine(scene.error(), report);
        }
    }
    const auto templates = assets / "templates";
    if (std::filesystem::is_directory(templates)) {
        for (const auto& item : std::filesystem::directory_iterator(templates)) {
            if (item.path().extension() != ".json") continue;
            // A template placed in a scene was checked there, with the scene around it that
            // its references may name; the others are made at run time and stand alone.
            if (runtime.assets().isLoaded<bayline::TemplateAsset>(item.path().stem().string())) continue;
            ++checked;
            auto doc = bayline::loadJsonFile(item.path());
            if (!doc) {
                report(doc.error());
                continue;
            }
            auto tree = bayline::buildTemplate(runtime, doc.value(), item.path().string());
            if (!tree) reportEachLine(tree.error(), report);
        }
    }
    checked += bayline::tools::checkDataFiles(runtime, report);
    std::cout << checked << " files checked, " << problems << " refused\n";
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bayline::log::setStderrEnabled(false);
    const std::filesystem::path assets = argc > 1 ? argv[1] : BAYLINE_ASSET_DIR;
    return validate(assets);
}
