#pragma once
// The debug log: every message goes to stderr and, once a data folder is set,
// to bayline.log inside it. Tests install a sink to observe or forbid errors.
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bayline::log {

enum class Level { Info, Warn, Error };

struct Message {
    Level level;
    std::string category;
    std::string text;
};

using Sink = std::function<void(const Message&)>;

// Opens (appends to) DIR/bayline.log. Returns false when the file cannot be opened.
bool setLogFolder(const std::filesystem::path& dir);
void closeLogFile();
// When false, nothing is printed to stderr (the file and sinks still receive it).
void setStderrEnabled(bool enabled);

// Sinks receive every message after it was written; the handle removes it.
class SinkHandle {
public:
    SinkHandle() = default;
    explicit SinkHandle(int id) : id_(id) {}
    SinkHandle(SinkHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    SinkHandle& operator=(SinkHandle&& other) noexcept;
    SinkHandle(const SinkHandle&) = delete;
    SinkHandle& operator=(const SinkHandle&) = delete;
    ~SinkHandle();

private:
    int id_ = 0;
};
[[nodiscard]] SinkHandle addSink(Sink sink);

void write(Level level, std::string_view category, std::string_view text);

template <typename... Args>
void info(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Info, category, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warn(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warn, category, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void error(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, category, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace bayline::log
