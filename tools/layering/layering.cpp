/*
 * Reads a JSON manifest of modules and backends, walks the source folders and records the includes
 * that break the layering rules. readManifest fills in the modules and their transitive
 * dependencies first; ownerOf then maps a file's folder to the module it belongs to or tests, and
 * Checker holds each include against that owner. Owners and the checker keep plain pointers and
 * references into the manifest, so it must outlive them and its modules must not change meanwhile.
 * Counts, violations and a manifest error gather in one Report, which is returned even when the
 * manifest cannot be read.
 */
#include "layering.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

namespace bayline::layering {
namespace {

namespace fs = std::filesystem;

struct Module {
    std::string target;
    bool platform = false;
    // Compared as text with generic paths, so it needs forward slashes and no slash at the end.
    std::string folder;   // under src/
    std::vector<std::string> depends;
    std::set<std::string> backends;
    std::set<std::string> privateHeaders;
    std::set<std::string> reachable;   // itself and everything it depends on, transitively
};

struct Backend {
    std::string name;
    // Searched for, not matched whole, so a pattern without anchors hits anywhere in the include
    // path.
    std::vector<std::regex> headers;
};

struct Manifest {
    fs::path root;
    std::map<std::string, Module> modules;   // by target
    std::vector<Backend> backends;
};

// Who a file belongs to, for the rules.
struct Owner {
    const Module* module = nullptr;   // the file is in src/FOLDER/
    const Module* tested = nullptr;   // the file is in tests/FOLDER/
    bool bench = false;
};

// A missing key or an item that is not a string throws; readManifest turns that into its error
// text.
std::vector<std::string> strings(const nlohmann::json& j, const char* key) {
    std::vector<std::string> out;
    for (const auto& item : j.at(key)) out.push_back(item.get<std::string>());
    return out;
}

// The insert also marks the target as visited, so a cycle such as a to b to a ends. A name that is
// no module is still added, but leads no further.
void collectReachable(std::map<std::string, Module>& modules, const std::string& target, std::set<std::string>& out) {
    if (!out.insert(target).second) return;
    auto it = modules.find(target);
    if (it == modules.end()) return;
    for (const std::string& dep : it->second.depends) collectReachable(modules, dep, out);
}

// Unparsable JSON, a missing key, a wrong type and a bad regex all throw a std::exception, so each
// ends in the error text and no half-read manifest gets out.
std::optional<Manifest> readManifest(const fs::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        Manifest m;
        m.root = j.at("sourceRoot").get<std::string>();
        for (const auto& mj : j.at("modules")) {
            Module mod;
            mod.target = mj.at("target").get<std::string>();
            mod.platform = mj.at("kind").get<std::string>() == "platform";
            mod.folder = mj.at("folder").get<std::string>();
            mod.depends = strings(mj, "depends");
            for (auto& b : strings(mj, "backends")) mod.backends.insert(b);
            for (auto& h : strings(mj, "privateHeaders")) mod.privateHeaders.insert(h);
            // emplace keeps the first entry when a target appears twice. The key is copied before
            // the module is moved, because the pair builds its first member first.
            m.modules.emplace(mod.target, std::move(mod));
        }
        // Runs after all modules are in the map, since a module may depend on one listed after it.
        for (auto& [target, mod] : m.modules) collectReachable(m.modules, target, mod.reachable);
        for (const auto& bj : j.at("backends")) {
            Backend b{bj.at("name").get<std::string>(), {}};
            for (const std::string& pattern : strings(bj, "headers")) b.headers.emplace_back(pattern);
            m.backends.push_back(std::move(b));
        }
        return m;
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

// The module whose folder is exactly `folder`, if any.
const Module* moduleInFolder(const Manifest& m, const std::string& folder) {
    // Exact on purpose of the lookup: a header in a subfolder that is no module's folder finds
    // nothing here, unlike in moduleHolding.
    for (const auto& [target, mod] : m.modules)
        if (mod.folder == folder) return &mod;
    return nullptr;
}

// The module whose folder holds `dir` (a path under src/ or tests/), the deepest first.
const Module* moduleHolding(const Manifest& m, const std::string& dir) {
    const Module* best = nullptr;
    for (const auto& [target, mod] : m.modules) {
        // The added slash keeps platform/audio2 out of the module in platform/audio.
        const bool holds = dir == mod.folder || dir.starts_with(mod.folder + "/");
        // All candidates are leading parts of the same path, so the longer folder is the deeper
        // one.
        if (holds && (!best || mod.folder.size() > best->folder.size())) best = &mod;
    }
    return best;
}

// Sets at most one of the three fields. For src/platform/audio/x.cpp the part after src/ is
// platform/audio. Files under tools/ and fuzz/, or directly in src/, get an empty owner.
Owner ownerOf(const Manifest& m, const std::string& file) {
    const std::string dir = fs::path(file).parent_path().generic_string();
    Owner owner;
    if (dir.starts_with("src/")) owner.module = moduleHolding(m, dir.substr(4));
    else if (dir.starts_with("tests/")) owner.tested = moduleHolding(m, dir.substr(6));
    else if (dir == "bench" || dir.starts_with("bench/")) owner.bench = true;
    return owner;
}

// Benchmarks may use any backend, and a test may use those of the module it tests. An empty owner
// may use none.
bool mayUseBackend(const Owner& owner, const std::string& backend) {
    if (owner.bench) return true;
    const Module* mod = owner.module ? owner.module : owner.tested;
    return mod && mod->backends.contains(backend);
}

std::string backendFolders(const Manifest& m, const std::string& backend) {
    std::string out;
    for (const auto& [target, mod] : m.modules)
        if (mod.backends.contains(backend)) out += (out.empty() ? "src/" : ", src/") + mod.folder;
    return out.empty() ? "no module" : out;
}

class Checker {
public:
    Checker(const Manifest& m, Report& report) : m_(m), report_(report) {}

    void checkFile(const fs::path& path, const std::string& file) {
        std::ifstream in(path);
        // Takes both quoted and angled includes and treats them alike; group 2 is the path. Only
        // spaces may stand before the #, so an include behind // is not counted.
        static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
        const Owner owner = ownerOf(m_, file);
        std::string text;
        int line = 0;
        ++report_.filesRead;
        while (std::getline(in, text)) {
            ++line;
            std::smatch match;
            if (!std::regex_search(text, match, include)) continue;
            ++report_.includesRead;
            checkInclude(owner, file, line, match[2].str());
        }
    }

private:
    void fail(const std::string& file, int line, std::string message) {
        report_.violations.push_back({file, line, std::move(message)});
    }

    // Stops at the first broken rule, so one include gives at most one violation. Backend rules
    // come first because they also cover headers that belong to no module.
    void checkInclude(const Owner& owner, const std::string& file, int line, const std::string& header) {
        for (const Backend& backend : m_.backends)
            for (const std::regex& pattern : backend.headers)
                if (std::regex_search(header, pattern) && !mayUseBackend(owner, backend.name))
                    return fail(file, line, "includes <" + header + ">: " + backend.name + " headers belong to " +
                                                backendFolders(m_, backend.name) + " only");

        const fs::path headerPath(header);
        const Module* target = moduleInFolder(m_, headerPath.parent_path().generic_string());
        // The path is resolved from src/, not from the including file. The existence check keeps
        // an outside library's header from counting as a module's just because the folder names
        // agree.
        if (!target || !fs::exists(m_.root / "src" / headerPath)) return;   // not a module's header
        const std::string name = headerPath.filename().string();
        // A module's tests count as its own files here, so they may include its private headers.
        const bool own = owner.module == target || owner.tested == target;
        if (target->privateHeaders.contains(name) && !own)
            return fail(file, line, "includes \"" + header + "\", which is private to src/" + target->folder);
        const Module* from = owner.module;
        // Only files in a module's src/ folder go on to the dependency rules; tests, tools and
        // benchmarks may include any module's public headers.
        if (!from || from == target) return;
        // Comes before the dependency check, so a platform module that declares a game module as a
        // dependency is still reported.
        if (from->platform && !target->platform)
            return fail(file, line, "includes \"" + header + "\": the engine layer (src/platform/) never includes "
                                    "a game folder");
        if (!from->reachable.contains(target->target))
            return fail(file, line, "includes \"" + header + "\", but " + from->target + " does not depend on " +
                                        target->target + " (declare it in src/" + from->folder + "/CMakeLists.txt)");
    }

    const Manifest& m_;
    Report& report_;
};

bool isSource(const fs::path& p) {
    static const std::set<std::string> kExtensions{".cpp", ".hpp", ".h", ".cc", ".c", ".inl"};
    return kExtensions.contains(p.extension().string());
}

}  // namespace

Report checkLayering(const fs::path& manifestPath, const fs::path& root) {
    Report report;
    auto manifest = readManifest(manifestPath, report.error);
    if (!manifest) return report;
    // A root given by the caller replaces the manifest's sourceRoot.
    if (!root.empty()) manifest->root = root;
    Checker checker(*manifest, report);
    std::vector<std::pair<std::string, fs::path>> files;
    for (const char* top : {"src", "tests", "tools", "bench", "fuzz"}) {
        const fs::path dir = manifest->root / top;
        if (!fs::is_directory(dir)) continue;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
            const std::string rel = fs::relative(it->path(), manifest->root).generic_string();
            if (it->is_directory() && rel == "tests/fixtures") {
                // Keeps the walk from entering the fixtures folder; it has to be called before the
                // iterator moves on.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && isSource(it->path())) files.emplace_back(rel, it->path());
        }
    }
    // Directory iteration has no fixed order, so sorting by relative path keeps the violations in
    // the same order from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& [rel, path] : files) checker.checkFile(path, rel);
    return report;
}

}  // namespace bayline::layering
