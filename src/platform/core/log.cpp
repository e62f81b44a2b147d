/*
 * Turns each message into one line, writes it to stderr and the open file under a mutex, then
 * hands the message to the registered sinks. All functions share one state object, and a sink
 * stays registered for as long as its handle holds the id.
 */
#include "platform/core/log.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace bayline::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    int nextSinkId = 1;
    std::map<int, Sink> sinks;
};

// Built on first use, so logging works even from the static initialisers of other files.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warn: return "warn";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace

bool setLogFolder(const std::filesystem::path& dir) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    // With an error code a failed creation does not throw; it shows up as a file that will not
    // open.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    s.file.open(dir / "bayline.log", std::ios::app);
    return s.file.is_open();
}

void closeLogFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void setStderrEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

SinkHandle& SinkHandle::operator=(SinkHandle&& other) noexcept {
    if (this != &other) {
        // Takes over the old id, and its destructor removes that sink at the end of this block.
        SinkHandle dropped(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

SinkHandle::~SinkHandle() {
    // Ids start at 1, so 0 marks an empty or moved-from handle.
    if (id_ == 0) return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id_);
}

SinkHandle addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return SinkHandle(id);
}

void write(Level level, std::string_view category, std::string_view text) {
    auto& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const std::string line = fmt::format("[{}] {}: {}\n", levelName(level), category, text);
        if (s.toStderr) {
            std::fputs(line.c_str(), stderr);
        }
        if (s.file.is_open()) {
            s.file << line;
            s.file.flush();
        }
        // Since this is a copy, a sink removed during the loop below can still receive the current
        // message.
        sinks = s.sinks;
    }
    // Sinks run outside the lock so a sink may log or remove itself.
    const Message message{level, std::string(category), std::string(text)};
    for (auto& [id, sink] : sinks) sink(message);
}

}  // namespace bayline::log
