#pragma once
// Helpers for tests that expect the log to receive messages.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace bayline::test {

int& expectedErrorDepth();

// While alive, errors in the log are expected and do not fail the test.
class ExpectLogError {
public:
    ExpectLogError() { ++expectedErrorDepth(); }
    ~ExpectLogError() { --expectedErrorDepth(); }
    ExpectLogError(const ExpectLogError&) = delete;
    ExpectLogError& operator=(const ExpectLogError&) = delete;
};

// Records every message logged while alive.
class LogRecorder {
public:
    LogRecorder()
        : sink_(log::addSink([this](const log::Message& m) { messages.push_back(m); })) {}
    [[nodiscard]] bool contains(const std::string& fragment) const {
        return std::any_of(messages.begin(), messages.end(), [&](const log::Message& m) {
            return m.text.find(fragment) != std::string::npos ||
                   m.category.find(fragment) != std::string::npos;
        });
    }
    std::vector<log::Message> messages;

private:
    log::SinkHandle sink_;
};

}  // namespace bayline::test
