// The module declarations and the layering check, end to end: a copy of a two-module
// fixture project (tests/fixtures/layering) is configured with the game's own
// cmake/Modules.cmake, with one fault planted per case, and checked by check_layering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/command_output.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The exit status and the whole output as one string, so that a message can be looked for with a
// single find.
struct Outcome {
    int status = 0;
    std::string output;
};

// Joins standard error to the output, because runCommand keeps standard output only and CMake
// reports its errors on the other stream. Each line gets its newline back, so the end of one never
// runs into the start of the next.
Outcome run(const std::string& command) {
    const bayline::test::CommandOutput out = bayline::test::runCommand(command + " 2>&1");
    Outcome outcome{out.status, ""};
    for (const std::string& line : out.lines) outcome.output += line + "\n";
    return outcome;
}

// Single quotes keep the shell from splitting a path at its spaces.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the text is written out before any command reads it. The parent folder must exist.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// One planted fault: a text replaced in, appended to or a file removed from the fixture.
struct Fault {
    const char* name;
    const char* file;           // under the fixture root; empty: the clean project
    const char* find;           // replaced by `replace`; empty: `replace` is appended
    // An empty string differs from nullptr: together with `find` it cuts the found text and keeps
    // the file, which is how UndeclaredDependency drops a DEPENDS clause.
    const char* replace;        // nullptr: the file is removed
    bool configureFails;        // the fault stops the configuration
    // Must not be empty when configureFails is set, since a search for empty text always succeeds.
    const char* expected;       // in the output of the step that fails; empty: nothing fails
};

class ModuleLayering : public ::testing::TestWithParam<Fault> {};

// Plants the fault in a fresh copy of the fixture, so no case sees another's edits, then
// configures it and runs the checker on the manifest in the build folder. A case whose fault stops
// the configuration ends there and never reaches the checker.
TEST_P(ModuleLayering, ReportsThePlantedFault) {
    const Fault& fault = GetParam();
    bayline::test::TempDir dir;
    const fs::path project = dir.path() / "project";
    fs::copy(fs::path(BAYLINE_TEST_FIXTURES) / "layering", project, fs::copy_options::recursive);
    if (*fault.file) {
        const fs::path file = project / fault.file;
        // A fault may name a file the fixture lacks; its folder is made here and its text starts
        // out empty.
        fs::create_directories(file.parent_path());
        std::string text = fs::exists(file) ? readFile(file) : "";
        if (!fault.replace) {
            fs::remove(file);
        } else if (*fault.find) {
            const auto at = text.find(fault.find);
            // If the fixture no longer holds the text, nothing would be planted, so the test stops
            // here instead of replacing at npos, which throws.
            ASSERT_NE(at, std::string::npos) << fault.find << " not in " << fault.file;
            text.replace(at, std::string(fault.find).size(), fault.replace);
        } else {
            text += fault.replace;
        }
        // Skipped after a removal, or the file would come back empty or with its old text.
        if (fault.replace) writeFile(file, text);
    }

    const Outcome configure = run("'" BAYLINE_CMAKE_COMMAND "' -S " + quoted(project) + " -B " +
                                  quoted(dir.path() / "build") + " -DBAYLINE_MODULES_CMAKE=" +
                                  quoted(BAYLINE_MODULES_CMAKE));
    if (fault.configureFails) {
        EXPECT_NE(configure.status, 0) << configure.output;
        EXPECT_NE(configure.output.find(fault.expected), std::string::npos) << configure.output;
        return;
    }
    // Without a successful configuration there is no manifest to rely on, so going on would only
    // hide the cause.
    ASSERT_EQ(configure.status, 0) << configure.output;

    const Outcome check = run("'" BAYLINE_CHECK_LAYERING "' " + quoted(dir.path() / "build" / "module_manifest.json"));
    if (!*fault.expected) {
        EXPECT_EQ(check.status, 0) << check.output;
        // The summary line shows that the checker really finished its count, which a bare exit
        // status of 0 would not.
        EXPECT_NE(check.output.find("0 outside the module declarations"), std::string::npos) << check.output;
        return;
    }
    // Exactly 1, not just any failure: a checker that the shell cannot find gives 127 and must not
    // pass for a reported fault.
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_NE(check.output.find(fault.expected), std::string::npos) << check.output;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ModuleLayering,
    ::testing::Values(
        Fault{"Clean", "", "", "", false, ""},
        Fault{"MisspeltDependency", "src/play/CMakeLists.txt", "platform_base", "platform_bsae", true,
              "depends on 'platform_bsae', which is no declared module"},
        Fault{"PlatformDependsOnGame", "src/platform/base/CMakeLists.txt", "BACKENDS", "DEPENDS game_play BACKENDS",
              true, "platform module platform_base depends on the game module game_play"},
        Fault{"GameFolderWithoutEntryPoint", "src/play/play_module.hpp", "", nullptr, true,
              "game module game_play has no entry point src/play/play_module.hpp"},
        Fault{"PlatformIncludesGame", "src/platform/base/base.cpp", "", "#include \"play/play_module.hpp\"\n", false,
              "src/platform/base/base.cpp:6: includes \"play/play_module.hpp\": the engine layer (src/platform/) "
              "never includes a game folder"},
        Fault{"UndeclaredDependency", "src/play/CMakeLists.txt", " DEPENDS platform_base", "", false,
              "src/play/play.cpp:3: includes \"platform/base/base.hpp\", but game_play does not depend on "
              "platform_base"},
        Fault{"BackendOutsideItsModule", "src/play/play.cpp", "", "#include <fake_backend/api.h>\n", false,
              "src/play/play.cpp:8: includes <fake_backend/api.h>: Fake headers belong to src/platform/base only"},
        Fault{"BackendInATestOfItsModule", "tests/platform/base/base_test.cpp", "",
              "#include <fake_backend/api.h>\n#include \"platform/base/base_impl.hpp\"\n", false, ""},
        Fault{"PrivateHeaderFromOutside", "src/play/play.cpp", "", "#include \"platform/base/base_impl.hpp\"\n", false,
              "src/play/play.cpp:8: includes \"platform/base/base_impl.hpp\", which is private to "
              "src/platform/base"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
