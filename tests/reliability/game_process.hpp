#pragma once
// The bayline program run as players and tools run it, its output kept for the test.
#include <filesystem>
#include <string>
#include <vector>

namespace bayline::test {

struct ProgramRun {
    int status = -1;          // exit status; -1 when it did not exit normally
    std::string out;          // standard output
    std::string err;          // standard error
};

// Runs BAYLINE_EXE with these arguments (the display and sound settings of the test's own
// environment) and waits for it.
[[nodiscard]] ProgramRun runBayline(const std::vector<std::string>& args);

[[nodiscard]] std::string readText(const std::filesystem::path& file);
void writeText(const std::filesystem::path& file, const std::string& text);

}  // namespace bayline::test
