#pragma once
// Console commands the game installs, each mode its own, so the engine's console names no
// game part: a name, whether it answers a value (a query) or acts, and its handler.
//   addConsoleCommand(runtime, "plan", true, [&](const auto& args) -> Result<Value> { ... });
// The console adds them after its own commands when it starts; like its own, a command
// once installed keeps its name and its answer's keys.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/core/service.hpp"
#include "platform/core/value.hpp"

namespace bayline {

class ConsoleCommands final : public Service {
public:
    using Handler = std::function<Result<Value>(const std::vector<std::string>& args)>;
    struct Command {
        std::string name;
        bool isQuery = false;
        Handler handler;
    };

    void add(std::string name, bool isQuery, Handler handler);   // each name once
    [[nodiscard]] const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

// Adds the command, creating the runtime's list on first use.
void addConsoleCommand(Runtime& runtime, std::string name, bool isQuery, ConsoleCommands::Handler handler);

}  // namespace bayline
