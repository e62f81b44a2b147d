/*
 * Reads a command's output through a pipe until it closes, then collects the exit status.
 */
#include "support/command_output.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace bayline::test {

CommandOutput runCommand(const std::string& command) {
    CommandOutput out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        std::string line = buffer.data();
        // The last line may come without a newline.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.lines.push_back(std::move(line));
    }
    const int raw = pclose(pipe);
    // pclose returns a wait status, so the exit code has to be unpacked; death by a signal gives
    // -1.
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

}  // namespace bayline::test
