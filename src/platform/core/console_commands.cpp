/*
 * Appends named command handlers to a list the runtime holds as a service, asserting that each
 * name is new and each handler callable.
 */
#include "platform/core/console_commands.hpp"

#include <algorithm>
#include <memory>

#include "platform/core/runtime.hpp"

namespace bayline {

void ConsoleCommands::add(std::string name, bool isQuery, Handler handler) {
    BAYLINE_ASSERT(std::none_of(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; }));
    // An empty std::function fails only when called, so it is checked here, at installation.
    BAYLINE_ASSERT(handler);
    commands_.push_back({std::move(name), isQuery, std::move(handler)});
}

void addConsoleCommand(Runtime& runtime, std::string name, bool isQuery, ConsoleCommands::Handler handler) {
    auto* commands = runtime.service<ConsoleCommands>();
    if (!commands) commands = &runtime.addService(std::make_unique<ConsoleCommands>());
    commands->add(std::move(name), isQuery, std::move(handler));
}

}  // namespace bayline
