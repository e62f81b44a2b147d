#pragma once
// Runs a shell command to its end and keeps what it printed on standard output, a line each
// (without the newline), and its exit status (-1 when it did not exit normally or could not
// start). Redirect standard error in the command itself where a test wants it.
#include <string>
#include <vector>

namespace bayline::test {

struct CommandOutput {
    std::vector<std::string> lines;
    int status = -1;
};

[[nodiscard]] CommandOutput runCommand(const std::string& command);

}  // namespace bayline::test
