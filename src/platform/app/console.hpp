#pragma once
// The automation console: one command per line, one JSON answer per command.
// Tools outside the game drive it through a pipe, so its commands and answers are a
// contract: extend them, never rename or drop one. docs/automation.md lists them.
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::app {

class Console {
public:
    // runFrame advances the game by one frame of the fixed console delta (1/60 s).
    Console(Runtime& runtime, std::ostream& out, std::function<void()> runFrame);

    // Runs one line (blank lines and # comments print nothing). Never throws.
    void execute(std::string_view line, int lineNumber);
    [[nodiscard]] bool anyFailed() const { return failures_ > 0; }
    [[nodiscard]] int failures() const { return failures_; }

    // Extra commands added by the runner (the windowed runner adds `screenshot`).
    // The handler returns the answer value, or an Error naming what is missing.
    using Handler = std::function<Result<Value>(const std::vector<std::string>& args)>;
    void addCommand(std::string name, Handler handler, bool isQuery);

private:
    struct Command {
        Handler handler;
        bool isQuery = false;
    };
    void registerBuiltins();
    void registerInputCommands();   // key, pointer, click
    void frames(long n);

    Runtime& runtime_;
    std::ostream& out_;
    std::function<void()> runFrame_;
    std::vector<std::pair<std::string, Command>> commands_;
    int failures_ = 0;
};

// The stream a --script argument names: standard input for "-", else `file` opened on the
// path; nullptr (with a log line) when the file cannot be read.
[[nodiscard]] std::istream* openScript(const std::string& path, std::ifstream& file);

// Splits a console line into words; double quotes keep spaces, \" escapes a quote.
[[nodiscard]] std::vector<std::string> splitWords(std::string_view line);

}  // namespace bayline::app
