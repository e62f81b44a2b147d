// The asset validator on a scene whose panel "Canvas/Pause" was renamed "Canvas/Paused"
// while the references to it were not: each one is reported with its file and JSON path,
// and the references already following the new name are not.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/command_output.hpp"

namespace {

const std::string kFixture = std::string(BAYLINE_TEST_FIXTURES) + "/validate/renamed_panel";

struct ValidatorRun {
    std::set<std::string> problems;   // with the fixture folder taken off the file names
    int status = -1;
};

ValidatorRun runValidator(const std::string& assets) {
    const bayline::test::CommandOutput out = bayline::test::runCommand(std::string(BAYLINE_VALIDATE_ASSETS) + " " + assets + " 2>&1");
    ValidatorRun run;
    run.status = out.status;
    for (const std::string& line : out.lines)
        if (line.starts_with(assets)) run.problems.insert(line.substr(assets.size() + 1));   // not the summary
    return run;
}

std::string dangling(const std::string& where, const std::string& path) {
    return where + ": expected a reference to an existing object (no object \"" + path + "\")";
}

TEST(Validator, ReportsEveryReferenceToARenamedPanel) {
    const ValidatorRun run = runValidator(kFixture);
    EXPECT_EQ(run.status, 1);
    const std::set<std::string> expected = {
        dangling("scenes/menu.json: at objects[0].components[0].QuitPanel", "Canvas/Pause"),             // a path string
        dangling("scenes/menu.json: at objects[0].components[0].SettingsPanel", "Canvas/Pause/Window"),  // {"ref": ...}
        dangling("scenes/menu.json: at objects[1].children[1].components[1].onClick[0].target", "Canvas/Pause"),
        dangling("scenes/menu.json: at objects[1].children[1].components[1].onClick[1].arg", "Canvas/Pause"),
        dangling("scenes/menu.json: at objects[1].children[2].overrides[0].fields.MainPanel", "Canvas/Pause/Window"),
        dangling("templates/Tabs.json: at object.components[0].PausePanel", "Canvas/Pause"),   // in the scene's template
    };
    EXPECT_EQ(run.problems, expected);
}

}  // namespace
